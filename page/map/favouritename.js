/* A favourite added from the map's right-click menu: the program's "Add to
 * favorites" writes the clicked place into "newvexafavorite". The page marks
 * the place and asks for the name there; OK takes the request back and sends
 * the place with its name in one value, "lat,lng|name" in "namedfavorite",
 * which the program adds; Cancel takes the request back by clearing the
 * place. While the question is open the mark stays, and a click on it asks
 * again. */
(window.VexaTabParts = window.VexaTabParts || []).push(function (tab, Vexa) {
  'use strict';

  var view = tab.view, S = tab.S;
  // The longest name taken.
  var MAX_NAME = 200;

  // A name as the favourites file holds it: on one line, without the "|"
  // that ends its fields.
  function favouriteName(t) {
    return String(t || '').replace(/[\u0000-\u001f\u007f]+/g, ' ').replace(/\|/g, '_').trim().substring(0, MAX_NAME);
  }

  // The question on the screen (null: none).
  var shown = null;

  function done() {
    view.drawLayer('newfavourite', []);
    if (shown) view.closePopupOf(shown);
    shown = null;
  }

  function question(pos) {
    var box = Vexa.el('div', null, 'vexa-popup');
    box.appendChild(Vexa.el('b', S(30, 'Add to favorites')));
    box.appendChild(Vexa.el('div', window.VexaRoute.deg(pos.lat) + ', ' + window.VexaRoute.deg(pos.lng)));
    var input = Vexa.el('input');
    var ok = tab.button('OK', function () {
      var name = favouriteName(input.value);
      // A favourite needs a name: an empty one is not given.
      if (name === '') return input.focus();
      // Only for the place still asked about.
      if (Vexa.get('newvexafavorite') === pos.text) {
        Vexa.set('newvexafavorite', '');
        Vexa.set('namedfavorite', pos.text + '|' + name);
      }
      done();
    });
    input.addEventListener('keydown', function (e) {
      if (e.key === 'Enter') ok.click();
      if (e.key === 'Escape') cancel.click();
    });
    var cancel = tab.button('Cancel', function () {
      if (Vexa.get('newvexafavorite') === pos.text) Vexa.set('newvexafavorite', '');
      done();
    });
    box.appendChild(Vexa.el('div')).appendChild(input);
    box.appendChild(ok);
    box.appendChild(cancel);
    setTimeout(function () { input.focus(); }, 0);
    shown = box;
    return box;
  }

  Vexa.watch('newvexafavorite', function (value) {
    if (value === '') return done();
    var pos = Vexa.parsePosition(value);
    // A place that is none is taken back: nothing could be added there.
    if (!pos) return Vexa.set('newvexafavorite', '');
    pos.text = value;
    view.drawLayer('newfavourite', [{ kind: 'marker', lat: pos.lat, lng: pos.lng, icon: 'favAdd.gif', size: [16, 16],
      anchor: [8, 8], title: S(30, 'Add to favorites'), popup: function () { return question(pos); },
      onClick: function () { view.openPopup('newfavourite', 0, question(pos)); } }]);
    view.openPopup('newfavourite', 0, question(pos));
  });

  // The stub mode's tests type into the open pop-up's text box as the user
  // does (false when it has none).
  if (tab.stub && window.vexaTest) {
    window.vexaTest.popupType = function (text) {
      var input = view.popupElement ? view.popupElement.querySelector('input') : null;
      if (!input) return false;
      input.value = String(text);
      input.dispatchEvent(new Event('input'));
      return true;
    };
  }
});
