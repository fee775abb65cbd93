/* Vexa route script: distances, route legs and the texts the program reads
 * about a route. Used by the tab page and by the track page.
 *
 * Legs are asked of the routing service whose address the program writes into
 * the page variable strMyRoute (an OSRM-style HTTP interface). When there is no
 * such address, or the service does not answer, a leg is drawn straight, so a
 * page without network still shows and measures its route. */
(function () {
  'use strict';

  var EARTH_RADIUS = 6371000;
  var REQUEST_TIMEOUT_MS = 20000;

  function toRad(d) { return d * Math.PI / 180; }

  // Great-circle distance in metres.
  function distance(a, b) {
    var dLat = toRad(b.lat - a.lat);
    var dLng = toRad(b.lng - a.lng);
    var h = Math.sin(dLat / 2) * Math.sin(dLat / 2) +
      Math.cos(toRad(a.lat)) * Math.cos(toRad(b.lat)) * Math.sin(dLng / 2) * Math.sin(dLng / 2);
    return 2 * EARTH_RADIUS * Math.asin(Math.min(1, Math.sqrt(h)));
  }

  // Compass bearing from a to b in degrees, 0 = north, clockwise.
  function bearing(a, b) {
    var y = Math.sin(toRad(b.lng - a.lng)) * Math.cos(toRad(b.lat));
    var x = Math.cos(toRad(a.lat)) * Math.sin(toRad(b.lat)) -
      Math.sin(toRad(a.lat)) * Math.cos(toRad(b.lat)) * Math.cos(toRad(b.lng - a.lng));
    return (Math.atan2(y, x) * 180 / Math.PI + 360) % 360;
  }

  // Decimal degrees with five decimals and "." ("0.00000" rather than "-0.00000").
  function deg(v) {
    var t = Number(v).toFixed(5);
    return t === '-0.00000' ? '0.00000' : t;
  }

  // Degrees, minutes and seconds as the program writes them: 52° 7' 24.42" N;
  // kind 0 a latitude (N/S), any other a longitude (E/W). Computed from the
  // position in hundred-thousandths of a degree, as the program does.
  function dms(v, kind) {
    var t = Math.round(Number(v) * 100000);
    var a = Math.abs(t * 10) / 1000000;
    var d = Math.trunc(a);
    var m = Math.trunc((a - d) * 60);
    var f = Math.trunc(((a - d) * 60 - m) * 100000);
    var s = Math.round(f * 60 / 100000 * 100) / 100;
    // A whole minute missed by a hair rounds to 60 seconds: the next minute.
    if (s >= 60) { s -= 60; m += 1; }
    if (m >= 60) { m -= 60; d += 1; }
    var side = kind === 0 ? (t >= 0 ? ' N' : ' S') : (t >= 0 ? ' E' : ' W');
    return d + '\u00b0 ' + m + "' " + s + '"' + side;
  }

  // A composite point type taken apart: base kind, skip flag and the two swaps.
  function decodeType(t) {
    t = parseInt(t, 10);
    if (!isFinite(t) || t < 0) t = 0;
    var r = { highway: false, toll: false, skip: false, base: 0 };
    if (t >= 1100) { r.highway = r.toll = true; t -= 1100; }
    else if (t >= 1000) { r.toll = true; t -= 1000; }
    else if (t >= 100) { r.highway = true; t -= 100; }
    if (t > 4) { r.skip = true; t -= 5; }
    r.base = t;
    return r;
  }

  function encodeType(d) {
    return d.base + (d.skip ? 5 : 0) + (d.highway ? 100 : 0) + (d.toll ? 1000 : 0);
  }

  // Every "(lat, lng)" of a track text, whatever separates them.
  function parseTrackPoints(text) {
    var re = /\(\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\)/g;
    var out = [];
    var m;
    while ((m = re.exec(String(text))) !== null) out.push({ lat: parseFloat(m[1]), lng: parseFloat(m[2]) });
    return out;
  }

  // The points text the ordering and distance pages get in "frmContent_1":
  // the settings line walk|avoid highways|avoid tolls|, then one "lat|lng"
  // line a point up to "_____". Framed texts start with a "_____" line before
  // the settings.
  function readPointList(text, framed) {
    var lines = String(text || '').split(/\r\n|\n|\r/);
    var k = 0, points = [];
    if (framed) {
      while (k < lines.length && lines[k].trim() !== '_____') k++;
      k++;
    }
    var settings = (lines[k] || '').trim().split('|');
    for (k++; k < lines.length && lines[k].trim() !== '_____'; k++) {
      var f = lines[k].trim().split('|');
      points.push({ lat: parseFloat(f[0]), lng: parseFloat(f[1]), type: 0 });
    }
    return { points: points, walking: settings[0] !== undefined && settings[0] !== '0' && settings[0] !== '',
             avoidHighways: settings[1] === '1', avoidTolls: settings[2] === '1' };
  }

  function pointText(p) { return '(' + deg(p.lat) + ', ' + deg(p.lng) + ')'; }

  // The legs as the program reads them in "separatedtracks": the points of a
  // leg joined by ",", legs joined by "_", a "," after the last point.
  function separatedTracks(legs) {
    if (!legs.length) return '';
    return legs.map(function (leg) { return leg.points.map(pointText).join(','); }).join('_') + ',';
  }

  // The whole route as one track text: every point once, joined by ",".
  function trackText(legs) {
    var all = [];
    legs.forEach(function (leg, i) {
      leg.points.forEach(function (p, k) { if (i === 0 || k > 0) all.push(pointText(p)); });
    });
    return all.join(',');
  }

  function straightLeg(a, b, walking) {
    var d = distance(a, b);
    return { points: [a, b], distance: d, duration: d / (walking ? 1.4 : 19.4), straight: true };
  }

  function formatDistance(metres, miles, unitText) {
    var v = miles ? metres / 1609.344 : metres / 1000;
    return v.toFixed(1) + ' ' + unitText;
  }

  // The speed setting of the Preferences ("Slow" 1, "Regular" 2, "Fast" 4,
  // "Very fast" 7, "Racing" 10; anything else counts as 2) as a factor on the
  // speeds the routing service reckons with: regular rides at the service's
  // pace, racing 40% faster, slow 5% slower.
  function speedRatio(speed) {
    var s = parseInt(speed, 10);
    if (!(s >= 1 && s <= 10)) s = 2;
    return (18 + s) / 20;
  }

  function formatDuration(seconds) {
    var minutes = Math.round(seconds / 60);
    var h = Math.floor(minutes / 60);
    var m = minutes % 60;
    return h + ':' + (m < 10 ? '0' : '') + m;
  }

  // The service address with our path and parameters; a query the program put
  // into the address (such as its key) is kept.
  function serviceUrl(service, profile, points, exclude) {
    var q = service.indexOf('?');
    var base = (q >= 0 ? service.substring(0, q) : service).replace(/\/+$/, '');
    var extra = q >= 0 ? service.substring(q + 1) : '';
    var coords = points.map(function (p) { return deg(p.lng) + ',' + deg(p.lat); }).join(';');
    var url = base + '/route/v1/' + profile + '/' + coords +
      '?overview=false&steps=true&geometries=geojson' + (exclude ? '&exclude=' + exclude : '');
    return extra ? url + '&' + extra : url;
  }

  function fetchJson(url, signal) {
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, REQUEST_TIMEOUT_MS);
    var onAbort = function () { controller.abort(); };
    if (signal) signal.addEventListener('abort', onAbort);
    return fetch(url, { signal: controller.signal }).then(function (response) {
      if (!response.ok) throw new Error('routing service answered ' + response.status);
      return response.json();
    }).finally(function () {
      clearTimeout(timer);
      if (signal) signal.removeEventListener('abort', onAbort);
    });
  }

  // Legs of one request from the service's answer.
  function legsFromAnswer(answer, points) {
    if (!answer || answer.code !== 'Ok' || !answer.routes || !answer.routes.length) throw new Error('no route');
    var legs = answer.routes[0].legs || [];
    if (legs.length !== points.length - 1) throw new Error('unexpected route');
    return legs.map(function (leg, i) {
      var pts = [];
      (leg.steps || []).forEach(function (step) {
        var c = (step.geometry && step.geometry.coordinates) || [];
        c.forEach(function (xy) {
          var p = { lat: xy[1], lng: xy[0] };
          var last = pts[pts.length - 1];
          if (!last || last.lat !== p.lat || last.lng !== p.lng) pts.push(p);
        });
      });
      if (pts.length < 2) pts = [points[i], points[i + 1]];
      return { points: pts, distance: leg.distance || 0, duration: leg.duration || 0, straight: false };
    });
  }

  // The order by road of the points (the optimiser's pages): the routing
  // service's trip from the first point, ending at the last one when
  // keepLast. Resolves to the new position of every point, in input order;
  // rejects when the service is missing or does not answer with a trip.
  // options: service, walking, keepLast.
  function trip(points, options) {
    var service = options.service ? String(options.service) : '';
    if (!service || points.length < 2) return Promise.reject(new Error('no routing service'));
    var q = service.indexOf('?');
    var base = (q >= 0 ? service.substring(0, q) : service).replace(/\/+$/, '');
    var extra = q >= 0 ? service.substring(q + 1) : '';
    var coords = points.map(function (p) { return deg(p.lng) + ',' + deg(p.lat); }).join(';');
    var url = base + '/trip/v1/' + (options.walking ? 'foot' : 'driving') + '/' + coords +
      '?roundtrip=false&source=first&destination=' + (options.keepLast ? 'last' : 'any') + '&overview=false';
    return fetchJson(extra ? url + '&' + extra : url).then(function (answer) {
      var w = answer && answer.code === 'Ok' ? answer.waypoints : null;
      if (!w || w.length !== points.length) throw new Error('no trip');
      var seen = {};
      return w.map(function (p) {
        var k = p.waypoint_index;
        if (typeof k !== 'number' || k < 0 || k >= points.length || seen[k]) throw new Error('no trip');
        seen[k] = true;
        return k;
      });
    });
  }

  // Calculates the legs between consecutive points.
  // options: service, groupMax, walking, offRoad, avoidHighways, avoidTolls,
  // onProgress(legsDone, legCount). Returns { promise, cancel }.
  function calculate(points, options) {
    var controller = new AbortController();
    var n = points.length;
    var legs = new Array(Math.max(0, n - 1));
    var done = 0;
    var groupMax = parseInt(options.groupMax, 10);
    if (!isFinite(groupMax) || groupMax < 2) groupMax = 25;
    var service = options.service ? String(options.service) : '';
    var profile = options.walking ? 'foot' : 'driving';

    function progress(count) {
      done += count;
      if (options.onProgress) options.onProgress(done, legs.length);
    }

    // Runs of legs that go to the service together: same avoid choices, no skip.
    var groups = [];
    var current = null;
    for (var i = 0; i < n - 1; i++) {
      var t = decodeType(points[i].type);
      var straight = !service || options.offRoad || t.skip;
      var exclude = [];
      if (!!options.avoidHighways !== t.highway) exclude.push('motorway');
      if (!!options.avoidTolls !== t.toll) exclude.push('toll');
      var key = straight ? null : exclude.join(',');
      if (key === null) {
        legs[i] = straightLeg(points[i], points[i + 1], options.walking);
        current = null;
        continue;
      }
      if (!current || current.key !== key || i + 2 - current.first > groupMax) {
        current = { key: key, first: i, last: i };
        groups.push(current);
      }
      current.last = i + 1;
    }
    progress(legs.filter(Boolean).length);

    function runGroup(g) {
      var pts = points.slice(g.first, g.last + 1);
      var tryWith = function (exclude) {
        return fetchJson(serviceUrl(service, profile, pts, exclude), controller.signal)
          .then(function (answer) { return legsFromAnswer(answer, pts); });
      };
      return tryWith(g.key).catch(function (e) {
        if (controller.signal.aborted) throw e;
        // A service without the classes to avoid still gives a route.
        return g.key ? tryWith('') : Promise.reject(e);
      }).catch(function (e) {
        if (controller.signal.aborted) throw e;
        var straight = [];
        for (var k = 0; k < pts.length - 1; k++) straight.push(straightLeg(pts[k], pts[k + 1], options.walking));
        return straight;
      }).then(function (result) {
        result.forEach(function (leg, k) { legs[g.first + k] = leg; });
        progress(result.length);
      });
    }

    // One request at a time keeps the service's load and the order simple.
    var promise = groups.reduce(function (chain, g) {
      return chain.then(function () { return runGroup(g); });
    }, Promise.resolve()).then(function () { return legs; });
    return { promise: promise, cancel: function () { controller.abort(); } };
  }

  // Snaps one position to the nearest road; resolves to the position itself
  // when there is no service or it does not answer.
  function nearestRoad(p, service, walking) {
    if (!service) return Promise.resolve(p);
    var q = service.indexOf('?');
    var base = (q >= 0 ? service.substring(0, q) : service).replace(/\/+$/, '');
    var url = base + '/nearest/v1/' + (walking ? 'foot' : 'driving') + '/' + deg(p.lng) + ',' + deg(p.lat) +
      (q >= 0 ? '?' + service.substring(q + 1) : '');
    return fetchJson(url).then(function (answer) {
      var w = answer && answer.waypoints && answer.waypoints[0];
      return w ? { lat: w.location[1], lng: w.location[0] } : p;
    }).catch(function () { return p; });
  }

  // Decodes an encoded polyline (five decimals) into points.
  function decodePolyline(text) {
    var points = [];
    var index = 0, lat = 0, lng = 0;
    text = String(text);
    function next() {
      var result = 0, shift = 0, b;
      do {
        if (index >= text.length) throw new Error('truncated line');
        b = text.charCodeAt(index++) - 63;
        result |= (b & 0x1f) << shift;
        shift += 5;
      } while (b >= 0x20);
      return (result & 1) ? ~(result >> 1) : (result >> 1);
    }
    while (index < text.length) {
      lat += next();
      lng += next();
      points.push({ lat: lat / 1e5, lng: lng / 1e5 });
    }
    return points;
  }

  // The elevation of a place in metres. No elevation service is configured,
  // so the map gives 0; the stub gives a made-up but repeatable height from
  // the position, so tests see a profile.
  function elevation(p, stub) {
    if (!stub) return 0;
    var a = Math.abs(Math.round(p.lat * 1000)) % 997;
    var b = Math.abs(Math.round(p.lng * 1000)) % 613;
    return 50 + (a + b) % 1450;
  }

  // The elevations of the points, "," between them.
  function elevations(points, stub) {
    return points.map(function (p) { return String(elevation(p, stub)); }).join(',');
  }

  // The elevations of every point of the legs as "separatedtracks" lists
  // them (a leg's first point repeats the previous leg's last).
  function trackElevations(legs, stub) {
    var all = [];
    legs.forEach(function (leg) { all = all.concat(leg.points); });
    return elevations(all, stub);
  }

  // One distance a leg in whole metres, "|" between them.
  function legDistances(legs) {
    return legs.map(function (leg) { return String(Math.round(leg.distance)); }).join('|');
  }

  window.VexaRoute = {
    elevation: elevation,
    elevations: elevations,
    trackElevations: trackElevations,
    legDistances: legDistances,
    distance: distance,
    bearing: bearing,
    deg: deg,
    dms: dms,
    decodeType: decodeType,
    encodeType: encodeType,
    parseTrackPoints: parseTrackPoints,
    readPointList: readPointList,
    pointText: pointText,
    separatedTracks: separatedTracks,
    trackText: trackText,
    straightLeg: straightLeg,
    formatDistance: formatDistance,
    formatDuration: formatDuration,
    speedRatio: speedRatio,
    calculate: calculate,
    trip: trip,
    nearestRoad: nearestRoad,
    decodePolyline: decodePolyline
  };
})();
