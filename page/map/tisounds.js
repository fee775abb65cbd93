/* The sounds of a tourist-information set in its preview on the map. The
 * set's POI files are the overlays named "TIM/" and the file's name; the
 * sound of a POI file whose name begins with a digit n is the set's sound
 * file whose name begins with n. A click on such a POI opens its pop-up with
 * "Play sound" (the record "0|19|" n "|": the program plays it, or stops it
 * when it already plays) and "Stop sound" (the record "0|24|"). */
(window.VexaTabParts = window.VexaTabParts || []).push(function (tab) {
  'use strict';

  function soundNumber(set) {
    var m = /^TIM\/(\d)/.exec(set || '');
    return m ? m[1] : '';
  }

  function soundButtons(n) {
    var bar = document.createElement('div');
    bar.appendChild(tab.button('Play sound', function () { tab.report('0|19|' + n + '|'); }));
    bar.appendChild(tab.button('Stop sound', function () { tab.report('0|24|'); }));
    return bar;
  }

  var drawPoiItems = tab.drawPoiItems;
  tab.drawPoiItems = function (items) {
    items.forEach(function (item, index) {
      var n = soundNumber(item.set);
      if (!n) return;
      var popup = item.popup;
      item.popup = function () {
        var box = popup ? popup() : document.createElement('div');
        if (!popup) {
          box.className = 'vexa-popup';
          box.appendChild(document.createElement('b')).textContent = item.title;
        }
        box.appendChild(soundButtons(n));
        return box;
      };
      item.onClick = function () {
        var k = tab.drawnIndex('pois', index);
        if (k >= 0) tab.view.openPopup('pois', k, item.popup());
      };
    });
    drawPoiItems(items);
  };
});
