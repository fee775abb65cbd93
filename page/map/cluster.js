/* Clusters of points on the map.
 *
 * The POIs of the POI files shown on every map are grouped while the map
 * clusters them (options field 26, the "Display POI files" window), and so
 * are the points of a large document while "With large files use
 * clustering" is on (field 35). Points are grouped by the cell of the map
 * they fall in at the zoom: the density (field 27, 1 to 15) sets the cell's
 * size, 8 x (16 - density) pixels. A group of several points is a box with
 * their count while the clusters are visible ("showClusters", field 42), or
 * else the icon of its first point; a click on it zooms in on its points. A
 * point alone is drawn as it would be without clustering. Only what lies in
 * view (and a margin, for panning) is drawn, again whenever the view
 * settles; at the map's highest zoom nothing is grouped. */
(window.VexaTabParts = window.VexaTabParts || []).push(function (tab, Vexa) {
  'use strict';

  var view = tab.view, opt = tab.opt;
  var MARGIN = 0.25; // of the view's size, on every side
  var STUB_SIZE = { x: 800, y: 600 }; // the stub map's size in pixels

  function density() {
    var d = parseInt(opt(27, '8'), 10);
    return isFinite(d) ? Math.max(1, Math.min(15, d)) : 8;
  }
  function visible() {
    var v = Vexa.get('showClusters');
    return (v !== '' ? v : opt(42, '0')) === '1';
  }

  // The layers drawn in clusters, by key: { count, lat(i), lng(i), item(i),
  // keep (an index never grouped, or -1), at (zoom-0 pixels), drawn (the
  // drawn index of each point drawn alone) }.
  var sources = {};

  function project(source) {
    var n = source.count, at = new Float64Array(2 * n);
    var limit = 85.0511287798, rad = Math.PI / 180;
    for (var i = 0; i < n; i++) {
      var sin = Math.sin(Math.max(Math.min(limit, source.lat(i)), -limit) * rad);
      at[2 * i] = 256 * (source.lng(i) / 360 + 0.5);
      at[2 * i + 1] = 256 * (0.5 - 0.25 * Math.log((1 + sin) / (1 - sin)) / Math.PI);
    }
    source.at = at;
  }

  var CSS = '.vexa-cluster { display: flex; align-items: center; justify-content: center; border-radius: 50%;' +
    ' background: rgba(230, 120, 20, 0.8); border: 2px solid #fff; color: #fff; font: bold 12px sans-serif;' +
    ' box-sizing: border-box; }';
  if (!tab.stub && !document.getElementById('vexa-cluster-style')) {
    var style = document.createElement('style');
    style.id = 'vexa-cluster-style';
    style.textContent = CSS;
    document.head.appendChild(style);
  }

  function boxSize(n) { return n < 10 ? 28 : n < 100 ? 34 : n < 1000 ? 40 : 46; }

  function zoomIn(members, lat, lng) {
    var before = view.zoom();
    view.fit(members);
    if (view.zoom() <= before) view.setView(lat, lng, Math.min(before + 1, tab.maxZoom));
  }

  function clusterItem(source, members, first) {
    var lat = 0, lng = 0;
    members.forEach(function (p) { lat += p.lat; lng += p.lng; });
    lat /= members.length;
    lng /= members.length;
    var n = members.length, item;
    if (visible()) {
      var s = boxSize(n);
      item = { kind: 'marker', lat: lat, lng: lng, label: String(n), size: [s, s], anchor: [s / 2, s / 2] };
    } else {
      var like = source.item(first);
      item = { kind: 'marker', lat: lat, lng: lng, icon: like.icon, size: like.size, anchor: like.anchor };
    }
    item.cluster = n;
    item.title = n + ' points';
    item.onClick = function () { zoomIn(members, lat, lng); };
    return item;
  }

  function draw(key) {
    var source = sources[key];
    if (!source) return;
    if (!source.at) project(source);
    var zoom = view.zoom(), scale = Math.pow(2, zoom), world = 256 * scale;
    var size = view.map ? view.map.getSize() : STUB_SIZE;
    var c = view.center();
    var sin = Math.sin(Math.max(Math.min(85.0511287798, c.lat), -85.0511287798) * Math.PI / 180);
    var cx = world * (c.lng / 360 + 0.5), cy = world * (0.5 - 0.25 * Math.log((1 + sin) / (1 - sin)) / Math.PI);
    var hw = size.x * (0.5 + MARGIN), hh = size.y * (0.5 + MARGIN);
    var cell = zoom >= tab.maxZoom ? 0 : 8 * (16 - density());
    var groups = new Map(), order = [], at = source.at;
    for (var i = 0; i < source.count; i++) {
      var x = at[2 * i] * scale, y = at[2 * i + 1] * scale, dx = x - cx;
      if (dx > world / 2) dx -= world;
      else if (dx < -world / 2) dx += world;
      // The point kept out of the groups is drawn wherever it lies.
      if (i !== source.keep && (Math.abs(dx) > hw || Math.abs(y - cy) > hh)) continue;
      var k = cell && i !== source.keep ? Math.floor(x / cell) * 1e7 + Math.floor(y / cell) : -1 - i;
      var g = groups.get(k);
      if (g) g.push(i);
      else { groups.set(k, [i]); order.push(k); }
    }
    var items = [];
    source.drawn = Object.create(null);
    order.forEach(function (k) {
      var members = groups.get(k);
      if (members.length === 1) {
        source.drawn[members[0]] = items.length;
        items.push(source.item(members[0]));
      } else {
        items.push(clusterItem(source, members.map(function (j) { return { lat: source.lat(j), lng: source.lng(j) }; }),
          members[0]));
      }
    });
    source.zoom = zoom;
    source.center = c;
    view.drawLayer(key, items);
  }

  // Draws a layer in clusters (a source as above, without at and drawn), or
  // forgets its clusters (null).
  function cluster(key, source) {
    if (!source) {
      delete sources[key];
      return;
    }
    sources[key] = source;
    draw(key);
  }

  // The POIs of the POI files: their items, in clusters while the map
  // clusters them.
  tab.drawPoiItems = function (items) {
    if (opt(26, '1') !== '1') {
      cluster('pois', null);
      view.drawLayer('pois', items);
      return;
    }
    cluster('pois', { count: items.length, keep: -1, item: function (i) { return items[i]; },
      lat: function (i) { return items[i].lat; }, lng: function (i) { return items[i].lng; } });
  };

  // The points of a large document in clusters while "With large files use
  // clustering" is on: true when drawn so. item(i) makes point i's marker;
  // the selected point is always drawn alone. Called with no maker when the
  // points are drawn otherwise.
  tab.drawClusteredPoints = function (item) {
    if (!item || opt(35, '1') !== '1') {
      cluster('points', null);
      return false;
    }
    var points = tab.model.points.slice();
    cluster('points', { count: points.length, keep: tab.model.selected, item: item,
      lat: function (i) { return points[i].lat; }, lng: function (i) { return points[i].lng; } });
    return true;
  };

  // The index under which point i of a layer is drawn (i itself when the
  // layer is not in clusters; -1 while the point is inside a group).
  tab.drawnIndex = function (key, i) {
    var source = sources[key];
    if (!source) return i;
    var k = source.drawn ? source.drawn[i] : undefined;
    return k === undefined ? -1 : k;
  };

  // The view settled: clusters follow a new zoom or place.
  tab.viewChanged = function () {
    var c = view.center(), zoom = view.zoom();
    Object.keys(sources).forEach(function (key) {
      var s = sources[key];
      if (s.zoom !== zoom || !s.center || s.center.lat !== c.lat || s.center.lng !== c.lng) draw(key);
    });
  };
});
