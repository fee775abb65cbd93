/* The address service of our pages: the search service whose address the
 * program writes into the page variable geocoderAddress (a service that
 * answers as Nominatim does; none when the variable is empty), and beside it
 * its reverse search (".../search" becomes ".../reverse").
 *
 * window.VexaGeocoder is the one client of that service for every page that
 * loads this script: the map search of the tab page (the part at the end of
 * this file), and the names and lookup pages (places found by name, the name
 * of a place at a position). */
(function () {
  'use strict';

  // How long one question waits for the service's answer.
  var REQUEST_TIMEOUT_MS = 20000;
  // The most places one search offers.
  var MAX_HITS = 10;
  // The longest name taken from the service.
  var MAX_NAME = 200;
  // The most bytes read of one answer: a real answer is a few kilobytes, and
  // a longer one counts as no answer (as the program's other downloads, it is
  // refused when it announces more and left as soon as it sends more).
  var MAX_ANSWER_BYTES = 1024 * 1024;

  function text(v) { return v === undefined || v === null ? '' : String(v); }

  function serviceAddress() {
    var v = window.geocoderAddress;
    return typeof v === 'string' ? v : '';
  }

  function reverseAddress() {
    var service = serviceAddress();
    if (service === '') return '';
    var base = service.split('?')[0];
    return /\/search\/?$/.test(base) ? base.replace(/search\/?$/, 'reverse') : base.replace(/\/?$/, '/reverse');
  }

  // A text of the service on one line, without the "|" that ends the
  // program's fields, and of a bounded length; '' for anything but a text.
  function clean(v) {
    if (typeof v !== 'string' && typeof v !== 'number') return '';
    return String(v).replace(/[\u0000-\u001f\u007f]+/g, ' ').replace(/\|/g, '_').replace(/\s+/g, ' ')
      .trim().substring(0, MAX_NAME);
  }

  function onEarth(lat, lng) {
    return isFinite(lat) && isFinite(lng) && Math.abs(lat) <= 90 && Math.abs(lng) <= 180;
  }

  // --- positions typed as text

  var NUMBER = '(\\d+(?:\\.\\d+)?)';
  // Z(uid) and O(ost) are the Dutch south and east.
  var HALF = '([NSEWZO])\\s*' + NUMBER + '(?:\\s+' + NUMBER + ')?(?:\\s+' + NUMBER + ')?';
  var DMS = new RegExp('^\\s*' + HALF + '\\s+' + HALF + '\\s*$', 'i');
  var PAIR = /^\s*\(?\s*(-?\d+(?:\.\d+)?)\s*(?:,|\s)\s*(-?\d+(?:\.\d+)?)\s*\)?\s*$/;

  function degrees(d, m, s) {
    return parseFloat(d) + (m ? parseFloat(m) / 60 : 0) + (s ? parseFloat(s) / 3600 : 0);
  }

  // A position typed as decimal degrees ("52.1, 4.3", "(52.1, 4.3)",
  // "52.1 4.3") or as a pair in degrees, minutes and seconds as the program
  // tidies one ("N52 30 0 E4 15 0"); null for anything else.
  function readPosition(t) {
    var m = PAIR.exec(text(t));
    if (m) {
      var lat = parseFloat(m[1]), lng = parseFloat(m[2]);
      return onEarth(lat, lng) ? { lat: lat, lng: lng } : null;
    }
    m = DMS.exec(text(t));
    if (!m) return null;
    var h1 = m[1].toUpperCase().replace('Z', 'S').replace('O', 'E');
    var h2 = m[5].toUpperCase().replace('Z', 'S').replace('O', 'E');
    var first = /[NS]/.test(h1);
    if (first === /[NS]/.test(h2)) return null; // two latitudes, or two longitudes
    var a = degrees(m[2], m[3], m[4]), b = degrees(m[6], m[7], m[8]);
    var latitude = first ? (h1 === 'S' ? -a : a) : (h2 === 'S' ? -b : b);
    var longitude = first ? (h2 === 'W' ? -b : b) : (h1 === 'W' ? -a : a);
    return onEarth(latitude, longitude) ? { lat: latitude, lng: longitude } : null;
  }

  // --- questions to the service

  // The body of a response as text, read up to MAX_ANSWER_BYTES; null for a
  // longer one (its transfer is stopped then).
  function boundedText(response, controller) {
    var announced = parseInt(response.headers.get('Content-Length'), 10);
    if (announced > MAX_ANSWER_BYTES || !response.body) {
      controller.abort();
      return Promise.resolve(null);
    }
    var reader = response.body.getReader();
    var parts = [], size = 0;
    function next() {
      return reader.read().then(function (part) {
        if (part.done) {
          var bytes = new Uint8Array(size), at = 0;
          parts.forEach(function (p) { bytes.set(p, at); at += p.byteLength; });
          return new TextDecoder('utf-8').decode(bytes);
        }
        size += part.value.byteLength;
        if (size > MAX_ANSWER_BYTES) {
          controller.abort();
          return null;
        }
        parts.push(part.value);
        return next();
      });
    }
    return next();
  }

  // The JSON answer of the address, or null when there is none (no answer in
  // time, an error, an answer beyond its bound, something that is no JSON).
  // No cookies go along, and a redirect elsewhere is refused.
  function ask(address) {
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, REQUEST_TIMEOUT_MS);
    return fetch(address, { credentials: 'omit', redirect: 'error', signal: controller.signal })
      .then(function (r) { return r.ok ? boundedText(r, controller) : null; })
      .then(function (text) { return text === null ? null : JSON.parse(text); })
      .catch(function () { return null; })
      .finally(function () { clearTimeout(timer); });
  }

  // The places the service finds for a text, best first: { lat, lng, name }
  // each; none without a service, for a blank text or when it cannot be asked.
  function search(query, limit) {
    var service = serviceAddress();
    if (service === '' || text(query).trim() === '') return Promise.resolve([]);
    var n = Math.max(1, Math.min(MAX_HITS, parseInt(limit, 10) || MAX_HITS));
    return ask(service + (service.indexOf('?') < 0 ? '?' : '&') + 'format=json&limit=' + n + '&q=' +
               encodeURIComponent(text(query))).then(function (answer) {
      var hits = [];
      (Array.isArray(answer) ? answer : []).forEach(function (hit) {
        if (!hit || typeof hit !== 'object' || hits.length >= n) return;
        var lat = Number(hit.lat), lng = Number(hit.lon);
        if (typeof hit.lat === 'boolean' || typeof hit.lon === 'boolean' || !onEarth(lat, lng)) return;
        hits.push({ lat: lat, lng: lng, name: clean(hit.display_name) || clean(hit.name) || clean(query) });
      });
      return hits;
    });
  }

  // The reverse search's answer about a position (an object), or null when
  // there is no service or no answer. zoom: the detail of the place asked
  // for (10 a town, 18 a building).
  function reverse(lat, lng, zoom) {
    var address = reverseAddress();
    if (address === '' || !onEarth(Number(lat), Number(lng))) return Promise.resolve(null);
    return ask(address + '?format=json&zoom=' + (parseInt(zoom, 10) || 18) + '&lat=' +
               encodeURIComponent(String(lat)) + '&lon=' + encodeURIComponent(String(lng)))
      .then(function (answer) { return answer && typeof answer === 'object' && !Array.isArray(answer) ? answer : null; });
  }

  function firstOf(address, keys) {
    for (var i = 0; i < keys.length; i++) {
      var v = clean(address[keys[i]]);
      if (v !== '') return v;
    }
    return '';
  }

  // The name of the place in a reverse answer at the detail the program asks
  // for ("namedetails"): 0 the street, 1 the street and house number, 2 the
  // house number and street, 3 the town or village. Where the answer lacks
  // the street, the town stands in, and the other way round; '' when the
  // service knows no place there.
  function placeName(answer, detail) {
    if (!answer || typeof answer !== 'object' || answer.error) return '';
    var address = answer.address && typeof answer.address === 'object' ? answer.address : {};
    var street = firstOf(address, ['road', 'pedestrian', 'footway', 'cycleway', 'path', 'square', 'street']);
    var number = firstOf(address, ['house_number']);
    var town = firstOf(address, ['city', 'town', 'village', 'hamlet', 'municipality', 'suburb']);
    var level = parseInt(detail, 10) || 0;
    var name;
    if (level === 3) name = town || street;
    else if (street === '') name = town;
    else if (level === 1 && number !== '') name = street + ' ' + number;
    else if (level === 2 && number !== '') name = number + ' ' + street;
    else name = street;
    return name || clean(answer.name) || clean(text(answer.display_name).split(',')[0]);
  }

  window.VexaGeocoder = {
    readPosition: readPosition,
    search: search,
    reverse: reverse,
    placeName: placeName,
    hasService: function () { return serviceAddress() !== ''; }
  };
})();

// The map search of the tab page: the program writes the search text into
// "flytoheretext" and the name a point found gets into "newpointname", then
// "btn_search" (the search panel: the place found may be added to the
// route) or "btn_search_center" (the search window: the map is centred).
// A position is shown at once; any other text goes to the address service.
// One place found is shown and centred; several go to the program's
// search-results window through "searchresults" (the title, then name and
// position of each, every item closed by "|"), whose choice comes back as
// "display_searchresults".
(window.VexaTabParts = window.VexaTabParts || []).push(function (tab, Vexa) {
  'use strict';

  var view = tab.view, model = tab.model, S = tab.S;
  var deg = function (v) { return window.VexaRoute.deg(v); };
  // A newer search replaces one whose answer is still awaited.
  var turn = 0;

  // A place the search found, kept among the favourites.
  function favouriteButton(pos, name) {
    return tab.button(S(30, 'Add to favorites'), function () {
      tab.report(tab.record(0, 11, pos, name));
      view.closePopup();
    });
  }

  function show(pos, name, centreOnly) {
    view.setView(pos.lat, pos.lng, Math.max(view.zoom(), 15));
    view.drawLayer('search', [{ kind: 'marker', lat: pos.lat, lng: pos.lng, icon: 'waypoint_new.png',
      size: [21, 34], title: name, popup: function () {
        var box = Vexa.el('div', null, 'vexa-popup');
        box.appendChild(Vexa.el('b', name));
        if (!tab.readOnly() && !centreOnly) box.appendChild(tab.button(S(10, 'Add to itinerary'), function () {
          tab.actions.addPoint(pos.lat, pos.lng, name);
          view.drawLayer('search', []);
          view.closePopup();
        }));
        box.appendChild(favouriteButton(pos, name));
        return box;
      } }]);
  }

  function notFound() {
    Vexa.set('frmMessagebox', S(25, 'Sorry, we were unable to find that address.'));
  }

  function search(fields, centreOnly) {
    var asked = ++turn;
    var query = String(fields.flytoheretext || '').trim();
    var name = fields.newpointname || fields.flytoheretext;
    var pos = window.VexaGeocoder.readPosition(query);
    if (pos) return show(pos, name, centreOnly);
    if (query === '') return notFound();
    window.VexaGeocoder.search(query).then(function (hits) {
      if (asked !== turn) return;
      if (!hits.length) return notFound();
      if (hits.length === 1) return show(hits[0], name, centreOnly);
      var items = [String(S(24, 'Search:') + ' ' + query).replace(/\|/g, '_').replace(/[\r\n]+/g, ' ')];
      hits.forEach(function (hit) { items.push(hit.name, deg(hit.lat) + ', ' + deg(hit.lng)); });
      Vexa.set('searchresults', items.join('|') + '|');
    });
  }

  tab.commands.btn_search = function (f) { search(f, false); };
  tab.commands.btn_search_center = function (f) { search(f, true); };

  // The hits the user chose in the results window: "position,name|_|" each.
  // The program asks afterwards to show them again ("show_search_result"),
  // once its window no longer covers the map.
  tab.commands.display_searchresults = function (f) {
    var items = [];
    String(f.frmSearchResults || '').split('|_|').forEach(function (chosen) {
      var m = /^\s*\(?\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\)?\s*,(.*)$/.exec(chosen);
      if (!m) return;
      var hit = { lat: parseFloat(m[1]), lng: parseFloat(m[2]) };
      if (!(Math.abs(hit.lat) <= 90 && Math.abs(hit.lng) <= 180)) return;
      items.push({ kind: 'marker', lat: hit.lat, lng: hit.lng, icon: 'waypoint_new.png', size: [21, 34], title: m[3],
        popup: function () {
          var box = Vexa.el('div', null, 'vexa-popup');
          box.appendChild(Vexa.el('b', m[3]));
          box.appendChild(favouriteButton(hit, m[3]));
          return box;
        } });
    });
    model.searchResults = items;
    view.drawLayer('searchresults', items);
    if (items.length) {
      view.fit(items);
      Vexa.set('searchaction', '1');
    }
  };
  tab.commands.show_search_result = function () { if (model.searchResults.length) view.fit(model.searchResults); };
});
