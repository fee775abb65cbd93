/* Brightness of the lines on the map.
 *
 * The overlay routes and the other tabs' routes are drawn in their colour
 * lightened once for every step their brightness lies below 10, as the
 * colour samples of the itineraries window and the other-routes dialog show
 * them (10: the colour as chosen, 5: five steps lighter). The route line's
 * opacity follows the route brightness, by the same table as the route line
 * written for Google Earth (10 opaque, 5 about half). */
(window.VexaTabParts = window.VexaTabParts || []).push(function (tab) {
  'use strict';

  // One step lighter: the distance of each channel to 255 shrinks by 1.1.
  function lighter(channel) { return 255 + Math.round((channel - 255) / 1.1); }

  // "#rrggbb" at a brightness; a text that is no colour is returned as it is.
  tab.brightened = function (colour, brightness) {
    var m = /^#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})$/.exec(String(colour));
    var b = parseInt(brightness, 10);
    if (!m || !isFinite(b) || b >= 10) return colour;
    var rgb = [parseInt(m[1], 16), parseInt(m[2], 16), parseInt(m[3], 16)];
    // Past some thirty steps every channel has reached its end.
    for (var k = Math.max(b, -30); k < 10; k++) rgb = rgb.map(lighter);
    return '#' + rgb.map(function (c) { return (c < 16 ? '0' : '') + c.toString(16); }).join('');
  };

  var ALPHA = { 10: 0xff, 9: 0xe1, 8: 0xc8, 7: 0xaf, 6: 0x96, 5: 0x7d };
  // The route line's opacity at a route brightness; opaque outside 5 to 10.
  tab.routeOpacity = function (brightness) {
    var a = ALPHA[String(brightness).trim()];
    return Math.round((a === undefined ? 0xff : a) / 255 * 1000) / 1000;
  };
});
