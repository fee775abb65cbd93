/* Street view in the map area ("Open Street View in map area", field 52):
 * the street view that the program's map menu asks for ("streetview1", the
 * place the user right-clicked) opens in the program's full-screen
 * street-view window instead of the web browser. The page takes the request
 * and sends the place as a street-view record: "0|22|" latitude "|"
 * longitude "|". With the option off, the program's page event pump takes
 * the request and opens the web browser. (This handler takes the place of
 * the tab page's own, which only says that the field changed.) */
(window.VexaTabParts = window.VexaTabParts || []).push(function (tab, Vexa) {
  'use strict';

  // "lat,lng" as the page wrote it into "streetview2"; null for anything else.
  function place(text) {
    var f = String(text).split(',');
    var lat = parseFloat(f[0]), lng = parseFloat(f[1]);
    return f.length === 2 && isFinite(lat) && isFinite(lng) && Math.abs(lat) <= 90 && Math.abs(lng) <= 180 ?
      { lat: lat, lng: lng } : null;
  }

  Vexa.afterWrite('streetview1', function (v) {
    if (v === '') return;
    var p = tab.opt(52, '0') === '1' ? place(v) : null;
    if (!p) {
      Vexa.changed();
      return;
    }
    Vexa.set('streetview1', '');
    tab.report('0|22|' + VexaRoute.deg(p.lat) + '|' + VexaRoute.deg(p.lng) + '|');
  });
});
