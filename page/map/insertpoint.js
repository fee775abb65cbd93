/* Where a point put on the map by a double click goes. The program tells the
 * page which rows of its point list are selected: "inserthere" the single
 * selected row ("-2" for several, "-1" for none), "firstselwp" the first
 * selected row. While a row is selected the map offers "Insert after
 * selected point" and "Insert before selected point"; with one of them
 * chosen, the new point is inserted after or before the selected point (the
 * first one when several are), otherwise it is added at the end. The choice
 * stands in "insertmode" ('', 'after' or 'before'): the program notes it
 * when the page's tab is left and gives it back to the page rebuilt. */
(window.VexaTabParts = window.VexaTabParts || []).push(function (tab, Vexa) {
  'use strict';

  var S = tab.S;
  // '' (at the end), 'after' or 'before'.
  var mode = '';

  // The selected row the program last told, or -1.
  function selectedRow() {
    var row = parseInt(Vexa.get('inserthere'), 10);
    if (row === -2) row = parseInt(Vexa.get('firstselwp'), 10);
    return isFinite(row) && row >= 0 && row < tab.model.points.length ? row : -1;
  }

  tab.newPointRow = function () {
    var row = selectedRow();
    if (row < 0 || mode === '') return -1;
    return mode === 'after' ? row + 1 : row;
  };

  // In the top right corner, below the window's map choice, which stands
  // over the page's first 30 pixels there.
  var box = Vexa.el('div', null, 'vexa-insert-mode');
  box.id = 'vexaInsertMode';
  box.style.cssText = 'position: absolute; z-index: 1000; right: 10px; top: 40px; padding: 2px 6px;' +
    ' background: rgba(255,255,255,0.9); border-radius: 4px; display: none;';
  var choices = [
    { value: 'after', k: 50, text: 'Insert after selected point' },
    { value: 'before', k: 54, text: 'Insert before selected point' }
  ];
  choices.forEach(function (c) {
    var label = Vexa.el('label');
    label.style.cssText = 'display: block; cursor: pointer;';
    c.input = Vexa.el('input');
    c.input.type = 'checkbox';
    c.input.value = c.value;
    // One choice at a time; unticked, points go at the end again.
    c.input.addEventListener('change', function () {
      choose(c.input.checked ? c.value : '');
      Vexa.set('insertmode', mode);
    });
    c.label = Vexa.el('span');
    label.appendChild(c.input);
    label.appendChild(c.label);
    box.appendChild(label);
  });
  document.body.appendChild(box);

  function choose(value) {
    mode = value === 'after' || value === 'before' ? value : '';
    choices.forEach(function (o) { o.input.checked = o.value === mode; });
  }

  // Offered while a row is selected in a document that takes new points.
  function sync() {
    choices.forEach(function (c) { c.label.textContent = ' ' + S(c.k, c.text); });
    box.style.display = tab.model.loaded && !tab.readOnly() && selectedRow() >= 0 ? 'block' : 'none';
  }
  Vexa.watch('inserthere', sync);
  Vexa.watch('firstselwp', sync);
  Vexa.watch('insertmode', function (value) { choose(value); sync(); });
});
