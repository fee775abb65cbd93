/* The video routes among the overlay routes (names beginning "[VR] "): a
 * video sign at the start of each, whose click asks the program for the
 * route's video ("gotoVideoRoutes", the name without "[VR] "): the route
 * library opens on its preview. A click on the line itself still opens the
 * program's route menu. */
(window.VexaTabParts = window.VexaTabParts || []).push(function (tab, Vexa) {
  'use strict';

  var VIDEO = '[VR] ';

  tab.permanentDrawn = function (routes) {
    tab.view.drawLayer('videoroutes', routes.filter(function (r) {
      return r.name.indexOf(VIDEO) === 0 && r.name.length > VIDEO.length && r.points.length > 0;
    }).map(function (r) {
      var name = r.name.substring(VIDEO.length);
      return { kind: 'marker', lat: r.points[0].lat, lng: r.points[0].lng, icon: 'video.gif', size: [16, 16],
        anchor: [8, 8], title: 'Go to the video of ' + name, name: name,
        onClick: function () { Vexa.set('gotoVideoRoutes', name); } };
    }));
  };
});
