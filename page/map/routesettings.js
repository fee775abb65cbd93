/* How the route's settings act on the tab page: how a leg of the route takes
 * a new point (dragged with draggable route lines, field 33, else clicked),
 * what a leg tells about itself (route information, field 13), and where a
 * point put on the map by a double click goes (exactly on the road, field
 * 10, when a routing service answers). */
(window.VexaTabParts = window.VexaTabParts || []).push(function (tab, Vexa) {
  'use strict';

  var model = tab.model, opt = tab.opt, S = tab.S;

  // "From here to the next waypoint: 12.3 km., 0:15" for leg k.
  function legInformation(k) {
    var leg = model.legs[k];
    if (!leg) return '';
    var unit = tab.miles() ? S(23, 'miles') : S(26, 'km.');
    return S(58, 'From here to the next waypoint:') + ' ' + VexaRoute.formatDistance(leg.distance, tab.miles(), unit) +
      ', ' + VexaRoute.formatDuration(tab.travelSeconds(leg.duration, 19));
  }

  tab.legItem = function (item, k) {
    var insert = function (lat, lng) { tab.actions.insert(k + 1, lat, lng); };
    var hint = '';
    if (tab.readOnly()) {
      // A read-only route takes no new point.
    } else if (opt(33, '1') === '1') {
      // Draggable route lines: a leg pulled to a place gets a point there.
      item.draggable = true;
      item.onDragEnd = insert;
      hint = S(52, 'Drag to change route');
    } else {
      item.onClick = function (e) { if (e && e.latlng) insert(e.latlng.lat, e.latlng.lng); };
      hint = S(42, 'Click here to insert a waypoint');
    }
    var information = opt(13, '1') === '1' ? legInformation(k) : '';
    item.title = [information, hint].filter(Boolean).join('\n');
  };

  // Points on their way to the nearest road.
  var placing = 0;
  tab.placingPoints = function () { return placing; };
  tab.placePoint = function (lat, lng, done) {
    var service = Vexa.variable('strMyRoute', '');
    if (opt(10, '1') !== '1' || !service) return done({ lat: lat, lng: lng });
    placing++;
    // Without an answer the point stays where it was put.
    VexaRoute.nearestRoad({ lat: lat, lng: lng }, service, tab.walking()).then(function (p) {
      placing--;
      if (model.loaded && !tab.readOnly()) done(p);
    });
  };
});
