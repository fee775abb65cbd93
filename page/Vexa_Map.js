/* Vexa map page script.
 *
 * The program talks to its pages only through named fields and forms: it
 * posts one message per read or write into the page and waits for one console
 * line in answer. The tab page keeps its own copy of the document, draws it,
 * and reports every edit made on the map through fields that the program
 * polls and clears.
 *
 * Two modes, chosen by the page variable strTile1: "stub" draws nothing and
 * needs neither a map library nor a network (the program's tests use it and
 * drive it through window.vexaTest); any other value shows the map with the
 * tiles of strTile1. */
(function () {
  'use strict';

  var Vexa = window.Vexa = {};

  // ------------------------------------------------------------------------
  // Field and form values. Values live here rather than in the elements: an
  // input would drop line breaks, and a form's text must never be parsed as
  // markup (point names come from files).

  var values = Object.create(null);
  var watchers = Object.create(null);
  var afterWrite = Object.create(null);
  var queue = [];
  var draining = false;
  var reportedErrors = Object.create(null);

  function str(v) { return v === undefined || v === null ? '' : String(v); }

  // The program polls the page for its reports. After each question of the
  // program the page says once, when it changes a value, that something has
  // changed ("vexa-changed"): a page that has not said so has nothing new,
  // and the program's polling leaves it alone.
  var changeSaid = false;

  // Says once that something changed (see above), for a value the program
  // itself wrote for its own page event pump.
  Vexa.changed = function () {
    if (!changeSaid) {
      changeSaid = true;
      console.log('vexa-changed');
    }
  };

  Vexa.get = function (name) { return str(values[name]); };
  Vexa.declared = function (name) { return Object.prototype.hasOwnProperty.call(values, str(name)); };
  Vexa.set = function (name, value) {
    var text = str(value);
    if (values[name] === text) return;
    values[name] = text;
    if (!changeSaid) {
      changeSaid = true;
      console.log('vexa-changed');
    }
  };

  // The names the page declares, with their values in the markup.
  Vexa.declare = function (root) {
    var nodes = (root || document).querySelectorAll('input[name], form[name], textarea[name]');
    for (var i = 0; i < nodes.length; i++) {
      var name = nodes[i].getAttribute('name');
      if (!(name in values))
        values[name] = nodes[i].tagName === 'INPUT' ? str(nodes[i].getAttribute('value')) : '';
    }
  };

  // A stage of the page with its time, for the program's stage log (the
  // benchmarks time opening a file with it).
  Vexa.stage = function (what) { console.log('vexa-stage ' + Date.now() + ' ' + what); };

  // "mapLoaded": the map is ready for the program's hand-over. The console
  // line lets the program react at once rather than at its next poll.
  Vexa.mapLoaded = function () {
    Vexa.set('mapLoaded', '1');
    console.log('vexa-mapLoaded');
  };

  Vexa.reportError = function (e) {
    var message = str(e && e.message ? e.message : e);
    console.error('Vexa page: ' + message);
    if (!reportedErrors[message]) {
      reportedErrors[message] = true;
      Vexa.set('myError', message);
    }
  };

  // Percent-encoded writes (UTF-8 bytes) are decoded.
  var HEX = (function () {
    var t = new Int16Array(128).fill(-1);
    for (var i = 0; i < 10; i++) t[48 + i] = i;
    for (var k = 0; k < 6; k++) { t[65 + k] = 10 + k; t[97 + k] = 10 + k; }
    return t;
  })();

  function decodeContent(content) {
    var n = content.length;
    if (n === 0) return '';
    // The browser's own decoder is the fastest on long texts (a large point
    // list); it refuses bytes that are no UTF-8, which the loop below reads
    // as the replacement character.
    try { return decodeURIComponent(content); } catch (e) { /* below */ }
    if (n % 3 === 0) {
      var bytes = new Uint8Array(n / 3);
      var ok = true;
      for (var i = 0, j = 0; i < n; i += 3, j++) {
        var hi = content.charCodeAt(i + 1), lo = content.charCodeAt(i + 2);
        var h = hi < 128 ? HEX[hi] : -1, l = lo < 128 ? HEX[lo] : -1;
        if (content.charCodeAt(i) !== 37 || h < 0 || l < 0) { ok = false; break; }
        bytes[j] = h * 16 + l;
      }
      if (ok) return new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
    }
    return content;
  }

  // handler(value, fields) runs from the queue after the write was answered;
  // fields holds every value as it stood when the write arrived, so a command
  // reads the fields written before it even when later writes came meanwhile.
  Vexa.watch = function (name, handler) { watchers[name] = handler; };
  // handler(value) runs before the write is answered; it must be quick.
  Vexa.afterWrite = function (name, handler) { afterWrite[name] = handler; };
  Vexa.busy = function () { return draining || queue.length > 0; };

  function enqueue(name, value) {
    var fields = Object.create(null);
    for (var k in values) fields[k] = values[k];
    queue.push({ name: name, value: value, fields: fields });
    if (!draining) {
      draining = true;
      setTimeout(drain, 0);
    }
  }

  function drain() {
    while (queue.length) {
      var job = queue.shift();
      try { watchers[job.name](job.value, job.fields); } catch (e) { Vexa.reportError(e); }
    }
    draining = false;
  }

  window.addEventListener('message', function (event) {
    var m = event.data;
    if (!m || typeof m !== 'object' || typeof m.messageID !== 'string' || event.source !== window) return;
    var id = m.messageID;
    var name = str(m.field);
    changeSaid = false;
    if (m.messageType === '1') {
      // The program writes the text itself ("text"): a script string holds it
      // escaped, and a large point list needs no decoding. Percent-encoded
      // content is decoded.
      values[name] = m.encoding === 'text' ? str(m.content) : decodeContent(str(m.content));
      try { if (afterWrite[name]) afterWrite[name](values[name]); } catch (e) { Vexa.reportError(e); }
      if (watchers[name]) enqueue(name, values[name]);
      console.log(String(id));
    } else if (m.messageType === '0') {
      console.log(String(id) + Vexa.get(name));
    }
  });

  // Links never lead the page's own browser away (the program refuses such
  // navigations). A click the user made on a web or mail link reports its
  // address in "openlink", where the program reads it and opens it in the
  // user's web browser.
  document.addEventListener('click', function (event) {
    var link = event.target && event.target.closest ? event.target.closest('a[href]') : null;
    if (!link) return;
    event.preventDefault();
    if (event.isTrusted && /^(https?|mailto):/i.test(link.href) && 'openlink' in values)
      Vexa.set('openlink', link.href);
  }, true);

  // The text the program put behind the opening tag of form "frmContent_1"
  // inside the data block with this id (the track and street-view pages).
  Vexa.dataBlock = function (id) {
    var node = document.getElementById(id);
    var t = node ? node.textContent : '';
    var open = t.indexOf('<form name="frmContent_1" id="frmContent_1">');
    if (open < 0) return '';
    t = t.substring(open + 44);
    var close = t.lastIndexOf('</form>');
    return close >= 0 ? t.substring(0, close) : t;
  };

  // The page variables written by the program (absent in a raw template).
  Vexa.variable = function (name, fallback) {
    var v = window[name];
    return v === undefined || v === null ? fallback : v;
  };
  Vexa.stubMode = function () { return Vexa.variable('strTile1', '') === 'stub'; };

  // Loads the map library bundled at the end of this script; false without it.
  Vexa.loadLeaflet = function () {
    if (window.L && window.L.map) return true;
    if (typeof window.vexaLoadLeaflet !== 'function') return false;
    try {
      window.vexaLoadLeaflet.call(window);
      var style = document.createElement('style');
      style.textContent = str(window.vexaLeafletCss);
      document.head.appendChild(style);
    } catch (e) {
      Vexa.reportError(e);
    }
    return !!(window.L && window.L.map);
  };

  function escapeHtml(t) {
    return str(t).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;').replace(/'/g, '&#39;');
  }
  Vexa.escapeHtml = escapeHtml;

  // The tile attribution comes as HTML from the server configuration. Only its
  // text and links to http(s) addresses are kept; anything else (scripts,
  // handlers, other elements) is reduced to its text.
  function safeAttribution(html) {
    var doc = new DOMParser().parseFromString('<body>' + html + '</body>', 'text/html');
    function walk(node) {
      var out = '';
      node.childNodes.forEach(function (child) {
        if (child.nodeType === 3) {
          out += escapeHtml(child.nodeValue);
        } else if (child.nodeType === 1) {
          var inner = walk(child);
          var href = child.tagName === 'A' ? (child.getAttribute('href') || '') : '';
          out += /^https?:\/\//i.test(href)
            ? '<a href="' + escapeHtml(href) + '" target="_blank" rel="noopener">' + inner + '</a>'
            : inner;
        }
      });
      return out;
    }
    return walk(doc.body);
  }
  Vexa.safeAttribution = safeAttribution;

  function el(tag, textContent, className) {
    var e = document.createElement(tag);
    if (textContent !== undefined && textContent !== null) e.textContent = str(textContent);
    if (className) e.className = className;
    return e;
  }
  Vexa.el = el;

  // Split at CR LF, a lone LF or a lone CR. The program's texts end their
  // lines in CR LF: they are split at it directly (a large point list is
  // megabytes), anything else the general way.
  function lines(t) {
    t = str(t);
    if (t.indexOf('\r') < 0) return t.split('\n');
    var parts = t.split('\r\n');
    for (var i = 0; i < parts.length; i++) {
      if (parts[i].indexOf('\r') >= 0 || parts[i].indexOf('\n') >= 0)
        return t.replace(/\r\n?/g, '\n').split('\n');
    }
    return parts;
  }

  // "lat,lng", "lat, lng" or "(lat, lng)" as a position; null otherwise.
  function parsePosition(t) {
    var m = /^\s*\(?\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\)?\s*$/.exec(str(t));
    if (!m) return null;
    var p = { lat: parseFloat(m[1]), lng: parseFloat(m[2]) };
    return Math.abs(p.lat) <= 90 && Math.abs(p.lng) <= 180 ? p : null;
  }
  Vexa.parsePosition = parsePosition;

  // ------------------------------------------------------------------------
  // Views: the same drawing calls in both modes. A layer is a list of items,
  // each a line { kind: 'line', points, colour, weight, dash, onClick } or a
  // marker { kind: 'marker', lat, lng, icon, size, anchor, title, opacity,
  // draggable, onClick, onDragEnd, popup }.

  function fitZoom(points, maxZoom) {
    var b = bounds(points);
    var lngSpan = Math.max(b.east - b.west, 1e-6);
    var latSpan = Math.max(b.north - b.south, 1e-6);
    var z = Math.min(Math.log2(800 * 360 / (256 * lngSpan)), Math.log2(600 * 170 / (256 * latSpan)));
    return Math.max(0, Math.min(maxZoom, Math.floor(z)));
  }

  function bounds(points) {
    var south = 90, north = -90, west = 180, east = -180;
    for (var i = 0; i < points.length; i++) {
      var p = points[i];
      if (p.lat < south) south = p.lat;
      if (p.lat > north) north = p.lat;
      if (p.lng < west) west = p.lng;
      if (p.lng > east) east = p.lng;
    }
    return { south: south, north: north, west: west, east: east };
  }

  function StubView(handlers, maxZoom) {
    var state = { center: { lat: 0, lng: 0 }, zoom: 2, layers: {}, popup: null, tiles: null, focused: false };
    function plain(items) {
      return items.map(function (it) {
        var o = {};
        Object.keys(it).forEach(function (k) {
          if (typeof it[k] !== 'function') o[k] = it[k];
        });
        o.clickable = typeof it.onClick === 'function';
        o.hasPopup = typeof it.popup === 'function';
        return o;
      });
    }
    var self = {
      items: {},
      setView: function (lat, lng, zoom) {
        state.center = { lat: lat, lng: lng };
        state.zoom = Math.max(0, Math.min(maxZoom, Math.round(zoom)));
        handlers.viewChanged();
      },
      fit: function (points) {
        if (!points.length) return;
        if (points.length === 1) return self.setView(points[0].lat, points[0].lng, Math.min(15, maxZoom));
        var b = bounds(points);
        self.setView((b.south + b.north) / 2, (b.west + b.east) / 2, fitZoom(points, maxZoom));
      },
      center: function () { return state.center; },
      zoom: function () { return state.zoom; },
      setTiles: function (t1, t2) { state.tiles = [t1, t2]; },
      drawLayer: function (key, items) {
        self.items[key] = items;
        state.layers[key] = plain(items);
      },
      // The stub keeps an item a dot, as its tests look at every item.
      drawDots: function (key, dots) {
        var items = new Array(dots.points.length);
        for (var i = 0; i < items.length; i++) items[i] = dots.item(i);
        self.drawLayer(key, items);
      },
      // The pop-up stands in the page as the map's does, over the map, so
      // that its fields can take the focus and the keys and it shows where
      // the map's would. As the map does, the view moves to an item out of
      // view for its pop-up, unless the view is to stay.
      openPopup: function (key, index, element, keepView) {
        var it = (self.items[key] || [])[index];
        var at = it && (it.kind === 'line' ? it.points[0] : it);
        if (at && !keepView) {
          var lngHalf = 400 * 360 / (256 * Math.pow(2, state.zoom)), latHalf = 300 * 170 / (256 * Math.pow(2, state.zoom));
          if (Math.abs(at.lat - state.center.lat) > latHalf || Math.abs(at.lng - state.center.lng) > lngHalf)
            self.setView(at.lat, at.lng, state.zoom);
        }
        self.closePopup();
        state.popup = { layer: key, index: index, text: element ? element.textContent : '' };
        self.popupElement = element || null;
        if (element && document.body) {
          element.style.cssText += ';position: absolute; left: 120px; top: 60px; z-index: 700; background: #fff;';
          document.body.appendChild(element);
        }
      },
      closePopup: function () {
        var shown = self.popupElement;
        if (shown && shown.parentNode) shown.parentNode.removeChild(shown);
        state.popup = null;
        self.popupElement = null;
      },
      closePopupOf: function (element) { if (self.popupElement === element) self.closePopup(); },
      isPopupOf: function (element) { return !!element && self.popupElement === element; },
      focus: function () { state.focused = true; },
      resize: function () {},
      state: state
    };
    return self;
  }

  function LeafletView(container, handlers, maxZoom) {
    var L = window.L;
    // A page the program let go while its tab was hidden comes back when
    // the tab shows again: its tiles show at once, as on a page that was
    // kept, rather than fading in.
    var map = L.map(container, { doubleClickZoom: false, worldCopyJump: true, maxZoom: maxZoom,
                                 fadeAnimation: !document.wasDiscarded });
    map.attributionControl.setPrefix('');
    var groups = {};
    var lastPopup = null; // the pop-up opened last
    var tiles = [];
    // The tiles in view of the layers set last, still to come; who waits
    // for them.
    var tilesPending = 0, tilesTurn = 0, tilesWaiters = [];
    function tilesSettled() { tilesWaiters.splice(0).forEach(function (done) { done(); }); }
    // Long routes go onto one canvas instead of one element each.
    var canvas = L.canvas({ padding: 0.25 });
    map.setView([0, 0], 2);

    // A short notice on the map while its tiles cannot be loaded (offline, say);
    // the points are drawn all the same.
    var tileNotice = null;
    function showTileNotice(on) {
      if (on && !tileNotice) {
        tileNotice = L.control({ position: 'bottomleft' });
        tileNotice.onAdd = function () {
          var box = el('div', 'Map tiles cannot be loaded', 'vexa-tile-notice');
          // Above the program's scale ruler, which covers the map's lowest
          // 24 pixels on the left.
          box.style.cssText = 'background: rgba(255,255,255,0.85); padding: 2px 6px; border-radius: 3px;' +
            ' margin-bottom: 32px;';
          return box;
        };
        tileNotice.addTo(map);
      } else if (!on && tileNotice) {
        map.removeControl(tileNotice);
        tileNotice = null;
      }
    }

    // Many points are dots on a canvas of their own, drawn for the part of
    // the map in view (and a margin, for panning) whenever the view settles:
    // no layer object or element a point. At most one dot per cell of
    // DOT_CELL pixels: points that cannot be told apart at the zoom are
    // drawn once (the selected point always, on top).
    var DOT_CELL = 4, DOT_PAD = 0.25, DOT_HIT = 7;
    var DotLayer = L.Layer.extend({
      // dots: { points (each with lat and lng), looks ({ colour, opacity }),
      // look (a look's index a point), selected (an index or -1), item(i)
      // (the item of point i, made when asked for) }.
      initialize: function (dots) {
        this.dots = dots;
        this.drawn = 0;
        this._cells = null;
        this._at = new Float64Array(dots.points.length * 2);
      },
      onAdd: function () {
        this._canvas = L.DomUtil.create('canvas', 'vexa-dots leaflet-zoom-hide');
        this.getPane().appendChild(this._canvas);
        map.on('moveend resize viewreset', this._draw, this);
        this._draw();
      },
      onRemove: function () {
        map.off('moveend resize viewreset', this._draw, this);
        L.DomUtil.remove(this._canvas);
        this._cells = null;
        this.drawn = 0;
      },
      _draw: function () {
        var size = map.getSize(), zoom = map.getZoom();
        var padX = Math.round(size.x * DOT_PAD), padY = Math.round(size.y * DOT_PAD);
        var width = size.x + 2 * padX, height = size.y + 2 * padY;
        var ratio = window.devicePixelRatio || 1;
        var c = this._canvas;
        c.width = Math.round(width * ratio);
        c.height = Math.round(height * ratio);
        c.style.width = width + 'px';
        c.style.height = height + 'px';
        L.DomUtil.setPosition(c, map.containerPointToLayerPoint([-padX, -padY]));
        // The canvas's corner in the map's own (spherical Mercator) pixels at
        // the zoom; a point's pixel is worked out here rather than by
        // map.project, which makes two objects a point.
        var min = map.getPixelBounds().min;
        var left = min.x - padX, top = min.y - padY;
        var scale = 256 * Math.pow(2, zoom);
        var b = map.getBounds().pad(DOT_PAD);
        var south = b.getSouth(), north = b.getNorth(), west = b.getWest(), east = b.getEast();
        var limit = 85.0511287798, rad = Math.PI / 180;
        var columns = Math.ceil(width / DOT_CELL) + 1, rows = Math.ceil(height / DOT_CELL) + 1;
        // The dot drawn in each cell (-1: none yet).
        var cells = new Int32Array(columns * rows).fill(-1);
        var at = this._at, dots = this.dots, points = dots.points, look = dots.look;
        var selected = dots.selected, selectedShown = false, drawn = 0;
        // One path a look, filled and outlined at once.
        var paths = new Array(dots.looks.length);
        for (var i = 0; i < points.length; i++) {
          var p = points[i], lat = p.lat;
          if (lat < south || lat > north) continue;
          var lng = p.lng;
          // The view may reach past 180 degrees: the point's copy in view counts.
          if (lng < west) lng += 360;
          else if (lng > east) lng -= 360;
          if (lng < west || lng > east) continue;
          var sin = Math.sin(Math.max(Math.min(limit, lat), -limit) * rad);
          var x = scale * (lng / 360 + 0.5) - left;
          var y = scale * (0.5 - 0.25 * Math.log((1 + sin) / (1 - sin)) / Math.PI) - top;
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          var cell = Math.floor(y / DOT_CELL) * columns + Math.floor(x / DOT_CELL);
          at[2 * i] = x;
          at[2 * i + 1] = y;
          if (i === selected) { cells[cell] = i; selectedShown = true; continue; }
          if (cells[cell] >= 0) continue;
          cells[cell] = i;
          var path = paths[look[i]] || (paths[look[i]] = new Path2D());
          path.moveTo(x + 4, y);
          path.arc(x, y, 4, 0, 2 * Math.PI);
          drawn++;
        }
        var ctx = c.getContext('2d');
        ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
        ctx.clearRect(0, 0, width, height);
        ctx.lineWidth = 1;
        ctx.strokeStyle = '#ffffff';
        function paint(look, path) {
          ctx.globalAlpha = look.opacity;
          ctx.fillStyle = look.colour;
          ctx.fill(path);
          ctx.globalAlpha = 1;
          ctx.stroke(path);
        }
        for (var k = 0; k < paths.length; k++)
          if (paths[k]) paint(dots.looks[k], paths[k]);
        if (selectedShown) {
          var one = new Path2D();
          one.arc(at[2 * selected], at[2 * selected + 1], 6, 0, 2 * Math.PI);
          paint(dots.looks[look[selected]], one);
          drawn++;
        }
        this._cells = cells;
        this._columns = columns;
        this._rows = rows;
        this._left = left;
        this._top = top;
        this.drawn = drawn;
      },
      // The item of the drawn dot nearest to a point of the map's container
      // within DOT_HIT pixels, or null.
      itemAt: function (containerPoint) {
        if (!this._map || !this._cells) return null;
        var min = map.getPixelBounds().min;
        var x = containerPoint.x + min.x - this._left, y = containerPoint.y + min.y - this._top;
        var cx = Math.floor(x / DOT_CELL), cy = Math.floor(y / DOT_CELL);
        var reach = Math.ceil(DOT_HIT / DOT_CELL), best = -1, bestDistance = DOT_HIT * DOT_HIT;
        for (var r = Math.max(0, cy - reach); r <= cy + reach && r < this._rows; r++) {
          for (var q = Math.max(0, cx - reach); q <= cx + reach && q < this._columns; q++) {
            var i = this._cells[r * this._columns + q];
            if (i < 0) continue;
            var dx = this._at[2 * i] - x, dy = this._at[2 * i + 1] - y, d = dx * dx + dy * dy;
            if (d <= bestDistance) { bestDistance = d; best = i; }
          }
        }
        return best < 0 ? null : this.dots.item(best);
      }
    });

    // The dot under a mouse event, from the dot layers drawn.
    function dotAt(e) {
      var found = null;
      Object.keys(groups).forEach(function (key) {
        if (!found && groups[key].dots) found = groups[key].dots.itemAt(e.containerPoint);
      });
      return found;
    }

    // A line dragged to a place (draggable route lines): a ring follows the
    // mouse from the line, and where it is let go is the line's new place.
    function dragLine(layer, it) {
      layer.on('mousedown', function (e) {
        if (!e.originalEvent || e.originalEvent.button !== 0) return;
        L.DomEvent.preventDefault(e.originalEvent);
        map.dragging.disable();
        var start = e.containerPoint, moved = false;
        var ring = L.circleMarker(e.latlng, { radius: 6, color: it.colour || '#0000ff', interactive: false }).addTo(map);
        var move = function (m) {
          ring.setLatLng(m.latlng);
          if (m.containerPoint.distanceTo(start) > 4) moved = true;
        };
        var up = function (m) {
          map.off('mousemove', move);
          document.removeEventListener('mouseup', up, true);
          map.removeLayer(ring);
          map.dragging.enable();
          var at = map.mouseEventToLatLng(m);
          if (moved) it.onDragEnd(at.lat, at.lng);
        };
        map.on('mousemove', move);
        document.addEventListener('mouseup', up, true);
      });
    }

    function bindEvents(layer, it) {
      if (it.onClick) layer.on('click', function (e) { L.DomEvent.stopPropagation(e); it.onClick(e); });
      if (it.onContext) layer.on('contextmenu', function (e) { L.DomEvent.stopPropagation(e); it.onContext(e); });
    }
    map.on('dblclick', function (e) { handlers.dblclick(e.latlng.lat, e.latlng.lng); });
    // A click on a dot is the dot's, as a click on a marker is the marker's.
    map.on('contextmenu', function (e) {
      var it = dotAt(e);
      if (it && it.onContext) it.onContext(e);
      else handlers.rightclick(e.latlng.lat, e.latlng.lng);
    });
    map.on('click', function (e) {
      var it = dotAt(e);
      if (it && it.onClick) it.onClick(e);
      else handlers.click(e.latlng.lat, e.latlng.lng);
    });
    map.on('mousemove', function (e) { container.style.cursor = dotAt(e) ? 'pointer' : ''; });
    map.on('moveend', function () { handlers.viewChanged(); });
    map.on('tileerror', function () { handlers.tileError(map.getZoom()); });

    function icon(it) {
      var size = it.size || [21, 34];
      // A box with a text (a cluster's count) rather than a picture.
      if (it.label !== undefined)
        return L.divIcon({ className: 'vexa-cluster', html: escapeHtml(it.label), iconSize: size, iconAnchor: it.anchor });
      return L.icon({
        iconUrl: it.icon, iconSize: size,
        iconAnchor: it.anchor || [Math.floor(size[0] / 2), size[1]],
        popupAnchor: [0, -(it.anchor ? it.anchor[1] : size[1])]
      });
    }

    var self = {
      map: map,
      setView: function (lat, lng, zoom) { map.setView([lat, lng], zoom); },
      fit: function (points) {
        if (!points.length) return;
        if (points.length === 1) return map.setView([points[0].lat, points[0].lng], Math.min(15, maxZoom));
        var b = bounds(points);
        map.fitBounds([[b.south, b.west], [b.north, b.east]], { padding: [30, 30] });
      },
      center: function () { var c = map.getCenter(); return { lat: c.lat, lng: c.lng }; },
      zoom: function () { return map.getZoom(); },
      setTiles: function (t1, t2) {
        tiles.forEach(function (t) { map.removeLayer(t); });
        tiles = [];
        var attribution = t2 && !/\{[xyz]\}/.test(t2) ? safeAttribution(t2) : '';
        if (t1) tiles.push(L.tileLayer(t1, { maxZoom: maxZoom, attribution: attribution }).addTo(map));
        if (t2 && /\{[xyz]\}/.test(t2)) tiles.push(L.tileLayer(t2, { maxZoom: maxZoom }).addTo(map));
        showTileNotice(false);
        var turn = ++tilesTurn;
        tilesPending = tiles.length;
        tiles.forEach(function (t) {
          t.on('tileerror', function () { showTileNotice(true); });
          t.on('tileload', function () { showTileNotice(false); });
          // The first tiles in view, decoded before anyone is told they
          // came, so that the frame that first shows them need not wait.
          var decoded = [];
          var decode = function (e) {
            if (e.tile && e.tile.decode) decoded.push(e.tile.decode().catch(function () {}));
          };
          t.on('tileload', decode);
          // Every tile in view has come or failed.
          t.once('load', function () {
            t.off('tileload', decode);
            Promise.all(decoded).then(function () {
              if (turn === tilesTurn && --tilesPending === 0) tilesSettled();
            });
          });
        });
        if (!tilesPending) tilesSettled();
      },
      // done() once the first tiles in view of the layers set last have come
      // (or failed); at once when there are none.
      whenTilesLoaded: function (done) {
        if (tilesPending) tilesWaiters.push(done);
        else done();
      },
      drawLayer: function (key, items) {
        self.removeLayer(key);
        var group = L.layerGroup();
        var layers = items.map(function (it) {
          var layer;
          if (it.kind === 'line') {
            layer = L.polyline(it.points.map(function (p) { return [p.lat, p.lng]; }),
              { color: it.colour || '#0000ff', weight: it.weight || 5, opacity: it.opacity || 0.7,
                dashArray: it.dash || null, renderer: it.points.length > 1000 ? canvas : undefined });
            if (it.title) {
              var tip = el('span', it.title);
              tip.style.whiteSpace = 'pre';
              layer.bindTooltip(tip, { sticky: true });
            }
            if (it.onDragEnd) dragLine(layer, it);
          } else {
            layer = L.marker([it.lat, it.lng], { icon: icon(it), draggable: !!it.draggable,
              opacity: it.opacity === undefined ? 1 : it.opacity, zIndexOffset: it.z || 0 });
            if (it.title) layer.bindTooltip(el('span', it.title), { direction: 'top', offset: [0, -30] });
            if (it.onDragEnd) layer.on('dragend', function () {
              var p = layer.getLatLng();
              it.onDragEnd(p.lat, p.lng);
            });
            if (it.onDragStart) layer.on('dragstart', it.onDragStart);
          }
          bindEvents(layer, it);
          group.addLayer(layer);
          return layer;
        });
        group.addTo(map);
        groups[key] = { group: group, layers: layers, items: items };
      },
      // Many points as dots on a canvas of their own (see DotLayer).
      drawDots: function (key, dots) {
        self.removeLayer(key);
        groups[key] = { dots: new DotLayer(dots).addTo(map) };
      },
      removeLayer: function (key) {
        if (groups[key]) map.removeLayer(groups[key].group || groups[key].dots);
        delete groups[key];
      },
      openPopup: function (key, index, element, keepView) {
        var g = groups[key];
        var it = null;
        if (g && g.dots) it = index >= 0 && index < g.dots.dots.points.length ? g.dots.dots.item(index) : null;
        else if (g) it = g.items[index];
        if (!it) return;
        var at = it.kind === 'line' ? it.points[0] : { lat: it.lat, lng: it.lng };
        lastPopup = L.popup({ offset: [0, it.kind === 'marker' ? -30 : 0], maxWidth: 320, autoPan: !keepView })
          .setLatLng([at.lat, at.lng]).setContent(element).openOn(map);
      },
      closePopup: function () { map.closePopup(); },
      closePopupOf: function (element) {
        if (lastPopup && lastPopup.getContent() === element) map.closePopup(lastPopup);
      },
      // The pop-up open on the map shows the element.
      isPopupOf: function (element) {
        return !!element && !!lastPopup && lastPopup.isOpen() && lastPopup.getContent() === element;
      },
      focus: function () { container.focus(); },
      resize: function () { map.invalidateSize(); },
      // How many dots the dot layers show (points thinned to what can be told apart).
      dotsDrawn: function () {
        var n = 0;
        Object.keys(groups).forEach(function (key) { if (groups[key].dots) n += groups[key].dots.drawn; });
        return n;
      }
    };
    return self;
  }

  // ------------------------------------------------------------------------
  // The tab page.

  function TabPage() {
    var stub = Vexa.stubMode();
    var maxZoom = parseInt(Vexa.variable('myMaxZoom', 18), 10);
    if (!isFinite(maxZoom) || maxZoom < 1) maxZoom = 18;
    var useOSM = Vexa.variable('useOSM', true) !== false;

    var model = {
      opts: [], strings: [], kind: 0, points: [], legs: [], selected: -1, loaded: false,
      favourites: [], poiSets: [], permanentNames: [], permanent: [], routeColours: {},
      otherTracks: {}, otherShown: true, driveBy: false, offRoad: false, calculate: false,
      home: null, work: null, ride: null, searchResults: [], tips: []
    };
    // Beyond this many points each is a dot on the map's canvas, not a marker
    // element of its own, and the route's legs are drawn as a few long lines:
    // a list of 100,000 points draws within moments.
    var DOT_LIMIT = 1000;
    var calculation = null;
    var placing = null;
    var pendingView = null;

    // Options line field k, texts line text k (1-based, as the program numbers them).
    function opt(k, fallback) { var v = model.opts[k]; return v === undefined || v === '' ? fallback : v; }
    function S(k, fallback) { var v = model.strings[k]; return v === undefined || v === '' ? fallback : v; }
    function readOnly() { return model.kind === 7 || model.kind === 8; }
    function poiDocument() { return model.kind === 1 || model.kind === 8; }
    function walking() { return opt(16, '0') !== '0'; }
    function miles() { return opt(0, '0') === '1'; }
    // A travel time at the user's speed (field 12) where it applies: field 19
    // for the route's time and the ride-along, field 20 for the road book.
    function travelSeconds(seconds, appliesField) {
      return opt(appliesField, '1') === '1' ? seconds / VexaRoute.speedRatio(opt(12, '2')) : seconds;
    }

    // -- events the program polls

    // Events the program takes one at a time: while it has not read the
    // last one, the next waits; it clears the field once it has taken one,
    // and the next follows.
    var waiting = Object.create(null);
    function post(field, value) {
      if (Vexa.get(field) === '') Vexa.set(field, value);
      else waiting[field].push(value);
    }
    // The calculation state too: a state written while the program still
    // had the last one to clear would be lost (the result buttons would stay
    // off and the next repaint would not calculate).
    ['savedata', 'selwaypoint', 'myButtonsField2'].forEach(function (field) {
      waiting[field] = [];
      Vexa.afterWrite(field, function (v) {
        if (v === '' && waiting[field].length) Vexa.set(field, waiting[field].shift());
      });
    });
    function report(record) { post('savedata', record); }
    // Requests that the program's own map menu writes into the page for its
    // page event pump, which looks only at a page that said it changed.
    ['streetview1', 'findvexatip'].forEach(function (field) {
      Vexa.afterWrite(field, function (v) { if (v !== '') Vexa.changed(); });
    });

    // A name as the program's point lines hold it: on one line, and a "|"
    // (which ends a field) becomes "_". Every name the page takes follows it,
    // so its records and lists say what its map shows.
    function pointName(name) { return str(name).replace(/[\r\n]+/g, ' ').replace(/\|/g, '_'); }

    function record(i, action, p, name, type) {
      return i + '|' + action + '|' + VexaRoute.deg(p.lng) + '|' + VexaRoute.deg(p.lat) + '|' +
        pointName(name) + '|' + (type === undefined ? '' : type + '|');
    }

    function viewChanged() {
      var c = view.center(), z = view.zoom();
      Vexa.set('curlat', VexaRoute.deg(c.lat));
      Vexa.set('curlng', VexaRoute.deg(c.lng));
      Vexa.set('curzoom', String(z));
      Vexa.set('latlonzoom', 'view:(' + VexaRoute.deg(c.lat) + ', ' + VexaRoute.deg(c.lng) + ')_' + z + ')');
      Vexa.set('myZoomFactor', String(Math.round(z / maxZoom * 210)));
      Vexa.set('readyzooming', '1');
      // Before its document comes the page shows the world, whose scale the
      // program's ruler does not take: a page rebuilt for its tab keeps the
      // ruler the tab showed until it shows the tab's view.
      if (useOSM && model.loaded) Vexa.set('RulerOSM', ruler(c.lat, z));
      if (tab) tab.viewChanged();
      drawArrows();
    }

    // "zoom,distance,pixels" of a scale bar of at most 100 pixels.
    function ruler(lat, zoom) {
      var metresPerPixel = 40075016.686 * Math.cos(lat * Math.PI / 180) / Math.pow(2, zoom + 8);
      var unit = miles() ? 1609.344 : 1000;
      var steps = [1, 2, 5];
      var best = null;
      for (var e = -1; e < 5 && !best; e++) {
        for (var k = steps.length - 1; k >= 0 && !best; k--) {
          var d = steps[k] * Math.pow(10, 4 - e);
          if (d / metresPerPixel <= 100 && d / unit * 1000 >= 1) best = d;
        }
      }
      best = best || 1;
      var textValue = best >= unit ? (best / unit) + (miles() ? ' mi' : ' km') : best + ' m';
      return zoom + ',' + textValue + ',' + Math.round(best / metresPerPixel);
    }

    var handlers = {
      viewChanged: function () { if (view) viewChanged(); },
      dblclick: function (lat, lng) { actions.dblclick(lat, lng); },
      rightclick: function (lat, lng) { actions.rightclick(lat, lng); },
      click: function () { view.closePopup(); },
      // Tiles missing at a deep zoom: the program is asked to zoom the map
      // back one step (it answers "doZoomRepair_" and the zoom).
      tileError: function (zoom) {
        if (zoom > 12 && Vexa.get('zoomrepair') === '' && repairedZoom !== zoom) {
          repairedZoom = zoom;
          Vexa.set('zoomrepair', String(zoom - 1));
        }
      }
    };
    var repairedZoom = -1;

    // The tiles still to add, in map mode; how long after the page's load
    // they wait at most for the first hand-over.
    var tilesLater = null;
    var TILES_WAIT_MS = 1000;
    // A page rebuilt for its tab shown again shows once, as the user left
    // it: its map stays hidden until the hand-over is drawn whole, its route
    // calculated and the tiles in view have come, rather than in steps (an
    // empty map, the points, the tiles one by one, the routes), each of which
    // the screen would draw in turn. A tile or routing server that does not
    // answer keeps it hidden for revealWaitMs at most.
    var revealAfterHandOver = null;
    function hideUntilDrawn(element) {
      var shown = false;
      var reveal = function () {
        if (shown) return;
        shown = true;
        revealAfterHandOver = null;
        element.style.visibility = '';
        Vexa.stage('revealed');
      };
      element.style.visibility = 'hidden';
      setTimeout(reveal, Number(Vexa.variable('revealWaitMs', 1500)));
      revealAfterHandOver = function () {
        // The legs are drawn by the calculation's own answer first.
        var route = calculation ? calculation.promise.catch(function () {}) : Promise.resolve();
        route.then(function () { view.whenTilesLoaded(reveal); });
      };
    }

    // What the page shows when its tab is left (its view, and the row whose
    // pop-up is open), kept with the page's entry in the browser engine's
    // history, which outlives the page when the program lets it go: the page
    // rebuilt for its tab takes the view at its load and asks for its tiles
    // at once, while the program hands the document over, and opens again
    // only the pop-up that was open.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState !== 'hidden' || !model.loaded) return;
      var c = view.center();
      var shown = pointPopupShown;
      var row = shown && view.isPopupOf(shown.box) && model.points[shown.row] === shown.point ? shown.row : -1;
      try {
        history.replaceState({ vexaView: { lat: c.lat, lng: c.lng, zoom: view.zoom() }, vexaPopupRow: row }, '');
      } catch (e) {}
    });
    function leftState(key) {
      return document.wasDiscarded && history.state ? history.state[key] : undefined;
    }
    function viewLeft() {
      var left = leftState('vexaView');
      return left && isFinite(left.lat) && isFinite(left.lng) && isFinite(left.zoom) ? left : null;
    }

    function addTilesAfterPaint() {
      if (tilesLater) setTimeout(function () { if (tilesLater) tilesLater(); }, 0);
    }

    var view;
    if (stub) {
      view = StubView(handlers, maxZoom);
    } else if (Vexa.loadLeaflet()) {
      view = LeafletView(document.getElementById('map'), handlers, maxZoom);
      if (document.wasDiscarded) hideUntilDrawn(document.getElementById('map'));
      // The page's map, for its own scripts and the program's tests.
      Vexa.leafletMap = view.map;
      Vexa.dotsDrawn = view.dotsDrawn;
      // The tiles load once the first hand-over's points are on the screen
      // (or a moment after the page's load when none comes): a tile server
      // that does not answer (a network that is down) holds up neither the
      // page's load nor the points, the program's questions before the
      // hand-over find the page idle, and no tiles are fetched for the world
      // view that the hand-over replaces at once.
      var tilesView = view;
      tilesLater = function () {
        if (!tilesLater) return;
        tilesLater = null;
        tilesView.setTiles(Vexa.variable('strTile1', ''), Vexa.variable('strTile2', ''));
      };
      // A page rebuilt for its tab asks for the tiles of the view it left
      // as soon as it has loaded.
      var left = viewLeft();
      if (left) view.setView(left.lat, left.lng, left.zoom);
      var tilesAfterLoad = function () {
        setTimeout(function () { if (tilesLater) tilesLater(); }, left ? 0 : TILES_WAIT_MS);
      };
      if (document.readyState === 'complete') tilesAfterLoad();
      else window.addEventListener('load', tilesAfterLoad);
    } else {
      // No map library: the page still answers its fields, but has no map.
      view = StubView(handlers, maxZoom);
      Vexa.set('myButtonsField2', 'none');
    }
    if (stub) view.setTiles(Vexa.variable('strTile1', ''), Vexa.variable('strTile2', ''));

    // -- drawing

    function iconFor(i) {
      var p = model.points[i];
      var t = VexaRoute.decodeType(p.type);
      var base = { size: [21, 34] };
      if (poiDocument()) {
        var w = parseInt(opt(5, '22'), 10) || 22, h = parseInt(opt(6, '22'), 10) || 22;
        // The icon file keeps its name when the user chooses another icon; the
        // stamp of the options makes the browser fetch it again.
        return { icon: opt(4, 'waypoint.png') + '?' + model.optsStamp, size: [w, h],
          anchor: [Math.floor(w / 2), Math.floor(h / 2)] };
      }
      if (i === 0) base.icon = 'waypoint_first.png';
      else if (i === model.points.length - 1) base.icon = 'waypoint_last.png';
      else if (t.base === 2 || t.base === 3) base.icon = 'waypoint.png';
      else if (opt(59, '0') === '1') return { icon: 'shapingpoint.png', size: [10, 10], anchor: [5, 5] };
      else base.icon = 'waypoint_blue.png';
      return base;
    }

    // The base kind of a point type, as VexaRoute.decodeType gives it, with
    // no object made (a list may hold 100,000 points).
    function typeBase(type) {
      var t = typeof type === 'number' ? Math.trunc(type) : parseInt(type, 10);
      if (!isFinite(t) || t < 0) t = 0;
      if (t >= 1100) t -= 1100;
      else if (t >= 1000) t -= 1000;
      else if (t >= 100) t -= 100;
      return t > 4 ? t - 5 : t;
    }

    // The points as dots, read straight from the model's points: a look
    // (colour and opacity) a point in one small array, and an item only for
    // a point clicked or asked for (a list may hold 100,000 points).
    var DOT_LOOKS = [
      { colour: '#1565c0', opacity: 0.9 }, { colour: '#1565c0', opacity: 0.5 },
      { colour: '#c62828', opacity: 0.9 }, { colour: '#c62828', opacity: 0.5 },
      { colour: '#2e7d32', opacity: 0.9 }, { colour: '#2e7d32', opacity: 0.5 },
      { colour: '#e65100', opacity: 0.9 }, { colour: '#e65100', opacity: 0.5 }
    ];
    function drawDotPoints() {
      // A copy of the list, so that the dots and their looks always agree.
      var points = model.points.slice(), n = points.length;
      var look = new Uint8Array(n);
      var poi = poiDocument();
      for (var i = 0; i < n; i++) {
        var base = typeBase(points[i].type);
        var colour = poi ? 6 : i === 0 ? 4 : i === n - 1 ? 2 : base === 2 || base === 3 ? 2 : 0;
        look[i] = colour + (base === 1 || base === 3 ? 1 : 0);
      }
      view.drawDots('points', {
        points: points, looks: DOT_LOOKS, look: look, selected: model.selected,
        item: function (k) { return new DotItem(points[k], k, DOT_LOOKS[look[k]]); }
      });
    }

    // A point drawn as a dot, made when a dot is clicked (or for the stub's
    // tests). Its handlers are shared by all dots.
    function DotItem(p, i, look) {
      this.kind = 'dot';
      this.lat = p.lat;
      this.lng = p.lng;
      this.title = p.name;
      this.type = p.type;
      this.index = i;
      this.selected = i === model.selected;
      this.colour = look.colour;
      this.opacity = look.opacity;
    }
    DotItem.prototype.onClick = function () { actions.click(this.index); };
    DotItem.prototype.popup = function () { return pointPopup(this.index); };

    function pointItem(i) {
      var p = model.points[i];
      var t = VexaRoute.decodeType(p.type);
      var ic = iconFor(i);
      return {
        kind: 'marker', lat: p.lat, lng: p.lng, icon: ic.icon, size: ic.size, anchor: ic.anchor,
        title: p.name, type: p.type, selected: i === model.selected, z: i === model.selected ? 1000 : 0,
        opacity: (t.base === 1 || t.base === 3) ? 0.5 : 1,
        draggable: !readOnly(),
        onClick: function () { actions.click(i); },
        onDragStart: function () { Vexa.set('prepselwaypoint', String(i)); },
        onDragEnd: function (lat, lng) { actions.drag(i, lat, lng); },
        popup: function () { return pointPopup(i); }
      };
    }

    function drawPoints() {
      if (model.points.length > DOT_LIMIT) {
        if (!tab.drawClusteredPoints(pointItem)) drawDotPoints();
        Vexa.set('numberofwaypoints', String(model.points.length));
        Vexa.set('numberofwaypointschanged', '1');
        return;
      }
      tab.drawClusteredPoints(null);
      view.drawLayer('points', model.points.map(function (p, i) { return pointItem(i); }));
      Vexa.set('numberofwaypoints', String(model.points.length));
      Vexa.set('numberofwaypointschanged', '1');
    }

    function routeColour() { return /^#[0-9a-fA-F]{6}$/.test(opt(8, '')) ? opt(8, '') : '#0000ff'; }

    // A long route is drawn as one line per run of calculated or straight
    // legs rather than one line per leg.
    function legLines() {
      if (model.legs.length <= DOT_LIMIT)
        return model.legs.map(function (leg) { return { points: leg.points, straight: leg.straight }; });
      var runs = [];
      model.legs.forEach(function (leg) {
        var run = runs[runs.length - 1];
        if (!run || run.straight !== leg.straight) runs.push(run = { points: leg.points.slice(), straight: leg.straight });
        else for (var k = 1; k < leg.points.length; k++) run.points.push(leg.points[k]);
      });
      return runs;
    }

    function drawLegs() {
      // One line per leg: a click on leg k inserts a point between points k and k + 1.
      var perLeg = model.legs.length <= DOT_LIMIT;
      view.drawLayer('route', legLines().map(function (line, k) {
        var item = { kind: 'line', points: line.points, colour: routeColour(), weight: 5, dash: line.straight ? '6,8' : null,
          opacity: tab.routeOpacity(opt(32, '5')) };
        if (perLeg && !poiDocument()) tab.legItem(item, k);
        return item;
      }));
      drawArrows();
    }

    function drawArrows() {
      var items = [];
      if (opt(23, '0') === '1' && model.legs.length <= DOT_LIMIT &&
          view.zoom() >= (parseInt(opt(36, '18'), 10) || 18)) {
        model.legs.forEach(function (leg) {
          var k = Math.floor(leg.points.length / 2);
          var a = leg.points[Math.max(0, k - 1)], b = leg.points[Math.min(leg.points.length - 1, k)];
          if (!a || !b || (a.lat === b.lat && a.lng === b.lng)) return;
          var n = (Math.round(VexaRoute.bearing(a, b) / 9) * 3) % 120;
          items.push({ kind: 'marker', lat: (a.lat + b.lat) / 2, lng: (a.lng + b.lng) / 2,
            icon: 'arrows/dir_' + n + '.gif', size: [24, 24], anchor: [12, 12] });
        });
      }
      view.drawLayer('arrows', items);
    }

    function drawFavourites() {
      var show = opt(11, '1') === '1';
      view.drawLayer('favourites', !show ? [] : model.favourites.map(function (f, i) {
        return { kind: 'marker', lat: f.lat, lng: f.lng, icon: 'favorite.gif', size: [16, 16], anchor: [8, 8],
          title: f.name, onClick: function () { actions.favouriteClick(i); },
          popup: function () { return favouritePopup(i); } };
      }));
    }

    // The icon path of an overlay as an address beside the page: each part
    // encoded, so a name with blanks or "#" stays one file name.
    function iconAddress(path) {
      return path.split('/').map(encodeURIComponent).join('/');
    }

    function drawPois() {
      var items = [];
      model.poiSets.forEach(function (set) {
        var icon = iconAddress(set.icon || 'DPPois/' + set.name + '/' + set.name + '.png');
        var hotels = placeToStay(set.name);
        set.points.forEach(function (p) {
          var item = { kind: 'marker', lat: p.lat, lng: p.lng, size: [22, 22], anchor: [11, 11],
            icon: icon, title: p.name, set: set.name };
          if (hotels || placeToStay(p.name)) {
            var index = items.length;
            item.popup = function () { return placeToStayPopup(p.name, p.lat, p.lng); };
            item.onClick = function () { openPopupAt('pois', index, item.popup()); };
          }
          items.push(item);
        });
      });
      tab.drawPoiItems(items);
    }

    // A pop-up on point i of a layer, where that point is drawn alone (the
    // document's selected point is taken out of its group first).
    // keepView: the map stays where it is, the pop-up shows only when its
    // item is in view.
    function openPopupAt(key, i, element, keepView) {
      var k = tab.drawnIndex(key, i);
      if (k < 0 && key === 'points' && model.selected === i) {
        drawPoints();
        k = tab.drawnIndex(key, i);
      }
      if (k >= 0) view.openPopup(key, k, element, keepView);
    }

    // The tips of the data server while the tips option (field 38) is on. A
    // click on a tip asks the program for its window: the place, kind and
    // name first, then the text (lines joined by "*_*_*"), which the program
    // waits for.
    // The marker of a tip, wherever the tip is shown (the overlay, a tip
    // found with the program's tips window).
    function tipItem(tip) {
      return { kind: 'marker', lat: tip.lat, lng: tip.lng, icon: 'vexatip.gif', size: [20, 20],
        anchor: [10, 10], title: tip.kind ? tip.kind + ': ' + tip.name : tip.name, onClick: function () {
          Vexa.set('recommendpos', VexaRoute.deg(tip.lat) + ',' + VexaRoute.deg(tip.lng));
          Vexa.set('recommendtitle', tip.kind);
          Vexa.set('recommendlabel', tip.name);
          Vexa.set('recommendtip', (tip.text && tip.text.length ? tip.text : [tip.name]).join('*_*_*'));
        } };
    }

    function drawTips() {
      view.drawLayer('tips', opt(38, '1') !== '1' ? [] : model.tips.map(tipItem));
    }

    // The tip of the overlay at that place with that name; one of its own
    // (its name for its text) when the overlay has none.
    function tipAt(p, name) {
      var near = function (a, b) { return Math.abs(a - b) < 1e-5; };
      return model.tips.filter(function (t) {
        return t.name === name && near(t.lat, p.lat) && near(t.lng, p.lng);
      })[0] || { kind: '', name: name, lat: p.lat, lng: p.lng };
    }

    // A place to stay, told by its overlay's name or its own.
    var PLACE_TO_STAY = /hotel|motel|hostel|pension|gasthof|gasthaus|guest ?house|b&b|bed and breakfast|\binn\b|lodge|albergo|auberge|herberg/i;
    function placeToStay(text) { return PLACE_TO_STAY.test(str(text)); }

    // The hotel buttons of a place to stay: its page on the booking site
    // (or a search near it), and the hotel search around it.
    function hotelButtons(bar, name, lat, lng) {
      var position = VexaRoute.deg(lat) + ', ' + VexaRoute.deg(lng);
      bar.appendChild(plainButton('Book this hotel', function () {
        Vexa.set('bookmyhotel_name', name);
        Vexa.set('bookmyhotel', position);
        view.closePopup();
      }));
      bar.appendChild(plainButton('Find hotels near here', function () {
        Vexa.set('myhotel', position);
        view.closePopup();
      }));
    }

    function placeToStayPopup(name, lat, lng) {
      var box = el('div', null, 'vexa-popup');
      box.appendChild(el('b', name));
      var bar = el('div');
      hotelButtons(bar, name, lat, lng);
      box.appendChild(bar);
      return box;
    }

    function drawPermanent() {
      var colour = /^#[0-9a-fA-F]{6}$/.test(Vexa.get('tracksColor')) ? Vexa.get('tracksColor') : opt(50, '#000000');
      var brightness = Vexa.get('tracksBrightness') || opt(51, '5');
      var shown = model.permanent.filter(function (r) { return model.permanentNames.indexOf(r.name) >= 0; });
      view.drawLayer('permanent', shown.map(function (r) {
        return { kind: 'line', points: r.points, colour: tab.brightened(model.routeColours[r.name] || colour, brightness),
          weight: 4, name: r.name, onClick: function () {
            Vexa.set('myFixedRoute', 'route_' + r.name + '|_|_|' + latLngList(r.points));
          } };
      }));
      tab.permanentDrawn(shown);
    }

    function drawOtherTracks() {
      var colour = tab.brightened(Vexa.get('myOtherRouteColor') || opt(60, '#008080'),
        Vexa.get('myOtherRouteBrightness') || opt(61, '5'));
      var weight = parseInt(Vexa.get('myOtherRouteWeight') || opt(62, '5'), 10) || 5;
      var items = [];
      if (model.otherShown) {
        Object.keys(model.otherTracks).forEach(function (tab) {
          var pts = model.otherTracks[tab];
          if (pts.length > 1) items.push({ kind: 'line', points: pts, colour: colour, weight: weight, tab: tab,
            onClick: function () { Vexa.set('myOtherRoute', 'tab_' + tab + '|_|_|' + latLngList(pts)); } });
        });
      }
      view.drawLayer('others', items);
    }

    function drawHomeWork() {
      var items = [];
      [['home', 't_home.gif', 'homeiconpos', '1'], ['work', 't_work.gif', 'workiconpos', '0']].forEach(function (h) {
        var p = model[h[0]];
        if (!p) return;
        items.push({ kind: 'marker', lat: p.lat, lng: p.lng, icon: h[1], size: [20, 20], anchor: [10, 10],
          draggable: true, which: h[0],
          onDragEnd: function (lat, lng) {
            model[h[0]] = { lat: lat, lng: lng };
            Vexa.set(h[2], '(' + VexaRoute.deg(lat) + ', ' + VexaRoute.deg(lng) + ')');
          },
          popup: function () { return homeWorkPopup(h[3]); } });
      });
      view.drawLayer('homework', items);
    }

    // Coordinates as the program cuts them from a route reference.
    function latLngList(points) {
      return points.map(function (p) { return 'LatLng(' + VexaRoute.deg(p.lat) + ', ' + VexaRoute.deg(p.lng) + ')'; })
        .join(',');
    }

    // -- pop-ups (built from elements: every name is text, never markup)

    function button(label, onClick) { return plainButton(label, onClick); }

    function plainButton(label, onClick) {
      var b = el('button', label);
      b.type = 'button';
      b.addEventListener('click', function (e) { e.stopPropagation(); onClick(); });
      return b;
    }

    // The coordinates as the program shows them: decimal degrees, or
    // degrees, minutes and seconds while its field "DMS" is "1".
    function coordinateText(p) {
      if (Vexa.get('DMS') === '1') return VexaRoute.dms(p.lat, 0) + ', ' + VexaRoute.dms(p.lng, 1);
      return VexaRoute.deg(p.lat) + ', ' + VexaRoute.deg(p.lng);
    }

    function confirmThen(box, question, action) {
      if (!question) return action();
      box.textContent = '';
      box.appendChild(el('div', question));
      box.appendChild(button('OK', action));
      box.appendChild(button('Cancel', function () { view.closePopup(); }));
    }

    // A point's pop-up acts on its point only while that point is still row
    // i: once the row holds another point (a removal, a move, a new list),
    // its buttons only close it.
    function pointPopup(i, editName) {
      var p = model.points[i];
      var button = function (label, onClick) {
        return plainButton(label, function () {
          if (model.points[i] === p) onClick();
          else view.closePopup();
        });
      };
      var box = el('div', null, 'vexa-popup');
      pointPopupShown = { point: p, row: i, box: box };
      box.appendChild(el('b', p.name));
      box.appendChild(el('div', coordinateText(p)));
      if (readOnly()) return box;
      var t = VexaRoute.decodeType(p.type);
      var bar = el('div');
      function editTheName() {
        var input = el('input');
        input.value = p.name;
        var ok = button('OK', function () { actions.rename(i, input.value); view.closePopup(); });
        input.addEventListener('keydown', function (e) { if (e.key === 'Enter') ok.click(); });
        bar.textContent = '';
        bar.appendChild(input);
        bar.appendChild(ok);
        setTimeout(function () { input.focus(); input.select(); }, 0);
      }
      bar.appendChild(button(S(11, 'Rename'), editTheName));
      bar.appendChild(button(S(12, 'Remove'), function () {
        confirmThen(bar, poiDocument() ? S(18, '') : S(17, ''), function () { actions.remove(i); view.closePopup(); });
      }));
      if (!poiDocument()) {
        var isDestination = t.base === 2 || t.base === 3;
        bar.appendChild(button(isDestination ? S(40, 'Change into waypoint') : S(41, 'Change into destination'),
          function () { actions.setKind(i, isDestination ? 0 : 2); view.closePopup(); }));
        if (i < model.points.length - 1)
          bar.appendChild(button(S(43, 'Skip calculating'), function () { actions.toggleSkip(i); view.closePopup(); }));
        else if (!isDestination && i > 0)
          bar.appendChild(button('Make destination', function () { actions.makeDestination(); view.closePopup(); }));
      }
      bar.appendChild(button(S(30, 'Add to favorites'), function () {
        Vexa.set('addToFavs', VexaRoute.deg(p.lat) + ',' + VexaRoute.deg(p.lng) + ',' + p.name);
        view.closePopup();
      }));
      bar.appendChild(button('Copy position', function () { report('0|20|' + i + '|'); view.closePopup(); }));
      if (poiDocument() && placeToStay(p.name)) hotelButtons(bar, p.name, p.lat, p.lng);
      box.appendChild(bar);
      if (editName) editTheName();
      return box;
    }

    function favouritePopup(i) {
      var f = model.favourites[i];
      var box = el('div', null, 'vexa-popup');
      box.appendChild(el('b', f.name));
      if (f.note) box.appendChild(el('div', f.note));
      var bar = el('div');
      if (!readOnly()) bar.appendChild(button(S(10, 'Add to itinerary'), function () {
        Vexa.set('mySelectedFav', String(i));
        actions.addPoint(f.lat, f.lng, f.name);
        view.closePopup();
      }));
      bar.appendChild(button(S(29, 'Delete from favorites'), function () {
        confirmThen(bar, S(31, ''), function () { report(record(i, 12, f, f.name)); view.closePopup(); });
      }));
      box.appendChild(bar);
      return box;
    }

    function homeWorkPopup(which) {
      var box = el('div', null, 'vexa-popup');
      box.appendChild(el('b', which === '1' ? opt(44, 'Home') : opt(47, 'Work')));
      box.appendChild(button(S(12, 'Remove'), function () { Vexa.set('removehomeorwork', which); view.closePopup(); }));
      box.appendChild(button('Hide', function () { Vexa.set('hidehomeorwork', which); view.closePopup(); }));
      return box;
    }

    function openPointPopup(i, keepView) {
      var hidden = Vexa.get('popuphide') === '1' || (Vexa.get('popuphide') === '' && opt(39, '0') === '1');
      if (!hidden && model.points[i]) openPopupAt('points', i, pointPopup(i), keepView);
    }

    // -- route calculation

    function stopCalculation() {
      if (calculation) calculation.cancel();
      calculation = null;
    }

    function reportRoute(buttons) {
      var total = 0, time = 0;
      model.legs.forEach(function (l) { total += l.distance; time += l.duration; });
      if (!model.legs.length)
        for (var i = 1; i < model.points.length; i++) total += VexaRoute.distance(model.points[i - 1], model.points[i]);
      Vexa.set('separatedtracks', VexaRoute.separatedTracks(model.legs));
      Vexa.set('distances_elevation', VexaRoute.legDistances(model.legs));
      Vexa.set('routeTime', model.legs.length ? VexaRoute.formatDuration(travelSeconds(time, 19)) : '');
      Vexa.set('mydistance', VexaRoute.formatDistance(total, miles(), miles() ? S(23, 'miles') : S(26, 'km.')));
      Vexa.set('calcmessage', '0');
      if (Vexa.get('myButtonsField2') !== 'none') post('myButtonsField2', buttons);
      // A route drawn without its legs calculated (not asked for, stopped or
      // failed) is still on the map: its map can be printed.
      if ((buttons === '0|18|' || buttons === '0|21|') && model.points.length) Vexa.set('myButtonsField', '0|50|');
    }

    // Calculates the legs when the document asks for it; a new edit replaces
    // a calculation still running.
    function recalculate() {
      stopCalculation();
      model.legs = [];
      drawLegs();
      if (poiDocument()) return reportRoute('0|19|');
      if (!model.calculate || model.points.length < 2) return reportRoute('0|18|');
      // The program enables its window on the first state record, which
      // says that the route is being calculated (a redraw meanwhile goes on
      // calculating it); the final one follows when the legs are in.
      Vexa.set('calcmessage', '1');
      if (Vexa.get('myButtonsField2') !== 'none') post('myButtonsField2', '0|28|');
      var job = VexaRoute.calculate(model.points, {
        service: Vexa.variable('strMyRoute', ''), groupMax: Vexa.get('myGroupMax') || Vexa.variable('WPGroupMAX', 25),
        walking: walking(), offRoad: model.offRoad,
        avoidHighways: opt(1, '0') === '1', avoidTolls: opt(25, '0') === '1'
      });
      calculation = job;
      job.promise.then(function (legs) {
        if (calculation !== job) return;
        calculation = null;
        model.legs = legs;
        drawLegs();
        reportRoute('0|20|');
      }, function (e) {
        if (calculation !== job) return;
        calculation = null;
        reportRoute('0|21|');
        if (e && e.name !== 'AbortError') Vexa.reportError(e);
      });
    }

    // The point pop-up made last: its point, that point's row and its box.
    var pointPopupShown = null;

    // A point's pop-up closes once its point has left its row.
    function closeStalePopup() {
      var shown = pointPopupShown;
      if (shown && model.points[shown.row] !== shown.point) {
        pointPopupShown = null;
        view.closePopupOf(shown.box);
      }
    }

    function pointsChanged() {
      closeStalePopup();
      if (model.selected >= model.points.length) model.selected = -1;
      drawPoints();
      recalculate();
    }

    // -- reading what the program hands over

    function parseStrings(t) {
      var out = [];
      lines(t).forEach(function (line, k) {
        if (k >= 2) out[k - 1] = line.replace(/\|$/, '');
      });
      return out;
    }

    // "lat|lng|name|type|": at least four fields. Read by position rather
    // than split (a list may hold 100,000 lines).
    function parsePointLine(line) {
      var a = line.indexOf('|');
      var b = a < 0 ? -1 : line.indexOf('|', a + 1);
      if (b < 0 || line.indexOf('|', b + 1) < 0) return null;
      var lat = decimalIn(line, 0, a), lng = decimalIn(line, a + 1, b);
      if (!isFinite(lat) || !isFinite(lng)) return null;
      // A name may hold "|": the type is the last field before the closing one.
      var end = line.charCodeAt(line.length - 1) === 124 ? line.length - 1 : line.length;
      var p = line.lastIndexOf('|', end - 1);
      return { lat: lat, lng: lng, name: p > b ? line.substring(b + 1, p) : '', type: typeIn(line, p + 1, end) };
    }

    // A point type: a few digits read in place, anything else as parseInt
    // reads it (0 for none).
    function typeIn(line, from, to) {
      var type = 0;
      for (var i = from; i < to && to - from <= 9; i++) {
        var c = line.charCodeAt(i) - 48;
        if (c < 0 || c > 9) break;
        type = type * 10 + c;
      }
      return i === to && to > from ? type : parseInt(line.substring(from, to), 10) || 0;
    }

    // The number written in line[from, to) as parseFloat reads it. Plain
    // decimals ("-52.12345") are read in place: digits as a whole number, one
    // division by a power of ten, which rounds exactly as parseFloat does
    // while both stay below 2^53. Anything else goes to parseFloat.
    function decimalIn(line, from, to) {
      var i = from, negative = false, whole = 0, digits = 0, scale = 1, c;
      if (i < to && line.charCodeAt(i) === 45) { negative = true; i++; }
      for (; i < to; i++) {
        c = line.charCodeAt(i) - 48;
        if (c < 0 || c > 9) break;
        whole = whole * 10 + c;
        digits++;
      }
      if (i < to && line.charCodeAt(i) === 46) {
        for (i++; i < to; i++) {
          c = line.charCodeAt(i) - 48;
          if (c < 0 || c > 9) break;
          whole = whole * 10 + c;
          scale *= 10;
          digits++;
        }
      }
      if (i !== to || digits === 0 || digits > 15) return parseFloat(line.substring(from, to));
      var v = whole / scale;
      return negative ? -v : v;
    }

    function parsePageData(t) {
      var ls = lines(t);
      var points = [], pois = [], names = [];
      var i = 0;
      while (i < ls.length && ls[i] !== '_____') i++;
      for (i++; i < ls.length && ls[i] !== '_____'; i++) {
        var p = parsePointLine(ls[i]);
        if (p) points.push(p);
      }
      var set = null, icon = '';
      for (i++; i < ls.length; i++) {
        var line = ls[i];
        if (line.indexOf('=====') === 0) {
          // The icon of the overlay that follows, a path in the data folder.
          icon = line.substring(5);
          set = null;
        } else if (line.indexOf('*****') === 0) {
          set = { name: line.substring(5), icon: icon, points: [] };
          icon = '';
          pois.push(set);
        } else if (line === '*_*_*end') {
          set = null;
        } else if (set) {
          var f = line.split('|');
          var lat = parseFloat(f[0]), lng = parseFloat(f[1]);
          if (isFinite(lat) && isFinite(lng)) set.points.push({ lat: lat, lng: lng, name: f[2] || '' });
        } else if (line === '+++++' && i + 1 < ls.length) {
          names = ls[i + 1].split('|').filter(Boolean);
        }
      }
      return { points: points, pois: pois, permanentNames: names };
    }

    function parseFavourites(t) {
      var out = [];
      lines(t).forEach(function(line) {
          // Only a line that is the frame is one; a name may hold "_____".
          if (line === '_____')
              return;
          var f = line.split('|');
          var lat = parseFloat(f[0]), lng = parseFloat(f[1]);
          if (f.length >= 4 && isFinite(lat) && isFinite(lng))
              out.push({lat : lat, lng : lng, name : f[2], note : f.length >= 5 ? f[3] : ''});
      });
      return out;
    }

    // "^^^^^", then for each kind the kind, "^_^_^", a line break and its
    // tips, then "^^^^^". A tip is its name line and its text, whose third
    // line repeats the name and whose fourth is the position "lat,lng".
    // A tip's text runs from the line after its name line up to the next
    // tip's name line.
    function parseTips(t) {
      var tips = [];
      str(t).split('^^^^^').forEach(function (block) {
        var head = block.indexOf('^_^_^');
        if (head < 0) return;
        var kind = block.substring(0, head);
        var lines = block.substring(head + 5).split(/\r?\n/);
        var starts = [];
        for (var i = 0; i + 4 < lines.length; i++) {
          var p = lines[i] !== '' && lines[i + 3] === lines[i] ? parsePosition(lines[i + 4]) : null;
          if (!p) continue;
          tips.push({ kind: kind, name: lines[i], lat: p.lat, lng: p.lng });
          starts.push(i);
          i += 4;
        }
        starts.forEach(function (start, k) {
          var text = lines.slice(start + 1, k + 1 < starts.length ? starts[k + 1] : lines.length);
          while (text.length && text[text.length - 1] === '') text.pop();
          tips[tips.length - starts.length + k].text = text;
        });
      });
      return tips;
    }

    // "^^^^" name "~~" file text, for every overlay route; the points are the
    // second line of the file: latitude "*" longitude "|" ...
    function parsePermanent(t) {
      return str(t).split('^^^^').filter(Boolean).map(function (part) {
        var k = part.indexOf('~~');
        if (k < 0) return null;
        var body = lines(part.substring(k + 2));
        var pts = [];
        (body[1] || '').split('|').forEach(function (xy) {
          var c = xy.split('*');
          var lat = parseFloat(c[0]), lng = parseFloat(c[1]);
          if (isFinite(lat) && isFinite(lng)) pts.push({ lat: lat, lng: lng });
        });
        return { name: part.substring(0, k), points: pts };
      }).filter(Boolean);
    }

    function parseRouteColours(t) {
      var out = {};
      str(t).split('|_|_|').forEach(function (entry) {
        var f = entry.split('|');
        if (f.length >= 2 && /^#[0-9a-fA-F]{6}$/.test(f[1])) out[f[0]] = f[1];
      });
      return out;
    }

    function applyView() {
      if (pendingView) {
        view.setView(pendingView.lat, pendingView.lng, pendingView.zoom);
      } else if (opt(28, '0') === '1' && opt(31, '') !== '') {
        view.setView(parseFloat(opt(29, '0')) || 0, parseFloat(opt(30, '0')) || 0, parseInt(opt(31, '2'), 10) || 2);
      } else if (model.points.length) {
        view.fit(model.points);
      } else {
        var start = parsePosition(opt(17, '')) || { lat: 0, lng: 0 };
        view.setView(start.lat, start.lng, parseInt(opt(18, '2'), 10) || 2);
      }
      pendingView = null;
    }

    var keepView = false;

    // The part of the latest hand-over still to be done (null: none).
    var handOverTurn = 0, restOfHandOver = null;

    function handOver(fields) {
      model.opts = str(fields.myOpts).split('|');
      model.optsStamp = Date.now();
      model.strings = parseStrings(fields.myStrings);
      model.kind = parseInt(opt(3, '0'), 10) || 0;
      model.driveBy = opt(7, '0') === '1';
      model.offRoad = opt(40, '0') === '1';
      model.calculate = opt(9, '1') === '1';
      var data = parsePageData(fields.frmContent_1);
      model.points = data.points;
      model.poiSets = data.pois;
      model.permanentNames = data.permanentNames;
      model.selected = -1;
      model.loaded = true;
      view.closePopup();
      // The view first: a large list is then drawn once, for what is in view.
      // The document's points go before everything else is read and drawn.
      if (!keepView) applyView();
      keepView = false;
      pendingView = null;
      // A page rebuilt for its tab shown again takes its tiles from the
      // browser's cache while its points are drawn, rather than after them.
      if (document.wasDiscarded && tilesLater) tilesLater();
      drawPoints();
      Vexa.stage('drawn ' + model.points.length + ' points');
      // The rest of the hand-over (favourites, POI sets, overlay routes, home
      // and work, the route) follows once the points are on the screen; a
      // newer hand-over takes its place.
      var turn = ++handOverTurn;
      restOfHandOver = function () {
        if (turn !== handOverTurn || !restOfHandOver) return;
        restOfHandOver = null;
        model.favourites = parseFavourites(fields.frmContent_Fav);
        model.permanent = parsePermanent(fields.frmContent_PRF);
        model.tips = parseTips(fields.frmContent_Tip);
        model.routeColours = parseRouteColours(fields.frmContent_RouteColors);
        var home = opt(43, '0') === '1' ? parsePosition(opt(45, '')) : null;
        var work = opt(46, '0') === '1' ? parsePosition(opt(48, '')) : null;
        model.home = home && (home.lat || home.lng) ? home : null;
        model.work = work && (work.lat || work.lng) ? work : null;
        drawFavourites();
        drawPois();
        Vexa.stage('pois drawn');
        window.requestAnimationFrame(function () { Vexa.stage('pois painted'); });
        drawTips();
        drawPermanent();
        drawOtherTracks();
        model.othersWhenDrawn = model.otherShown ? Object.keys(model.otherTracks).length : 0;
        drawHomeWork();
        recalculate();
        viewChanged();
        Vexa.set('panelWait', '1');
        Vexa.stage('completed');
        if (revealAfterHandOver) revealAfterHandOver();
        // The program takes the loading cover away at once.
        console.log('vexa-panelWait');
        addTilesAfterPaint();
      };
      // At the next frame, when the points show; an idle offscreen page
      // may have no frames, so a timer stands in for it.
      var rest = function () { if (restOfHandOver) setTimeout(restOfHandOver, 0); };
      window.requestAnimationFrame(function () {
        if (turn === handOverTurn) Vexa.stage('painted');
        rest();
      });
      setTimeout(rest, 50);
    }

    // -- actions: map events and the pop-up buttons (the stub's test hook calls them too)

    var actions = {
      dblclick: function (lat, lng) {
        if (Vexa.get('prepnewtip') === '1') {
          Vexa.set('rightclickpos2', VexaRoute.deg(lat) + ',' + VexaRoute.deg(lng));
          Vexa.set('prepnewtip', '2');
          return;
        }
        // A click the page cannot serve: the program beeps.
        if (!model.loaded || readOnly()) { Vexa.set('mybeep', '1'); return; }
        var name = poiDocument() ? S(21, 'New Point Of Interest') : S(20, 'New Waypoint');
        // Where the point goes is decided now, where it lands may come later.
        var at = tab.newPointRow();
        tab.placePoint(lat, lng, function (p) {
          if (at >= 0 && at < model.points.length) actions.insert(at, p.lat, p.lng, name);
          else actions.addPoint(p.lat, p.lng, name);
        });
      },
      // A point appended at the end, reported as action 3.
      addPoint: function (lat, lng, name) {
        var p = { lat: lat, lng: lng, name: pointName(name), type: model.points.length ? 2 : 0 };
        if (model.points.length && !poiDocument()) {
          var prev = model.points[model.points.length - 1];
          var t = VexaRoute.decodeType(prev.type);
          t.base = 0;
          t.skip = false;
          prev.type = VexaRoute.encodeType(t);
        }
        model.points.push(p);
        model.selected = model.points.length - 1;
        report(record(model.points.length - 1, 3, p, p.name));
        pointsChanged();
      },
      // A point inserted before point i (a click on a leg), reported as
      // action 10; the program answers "renamenow_" to open its name editor.
      insert: function (i, lat, lng, name) {
        if (!model.loaded || readOnly() || !(i >= 0 && i <= model.points.length)) return;
        var p = { lat: lat, lng: lng, name: pointName(name || S(20, 'New Waypoint')), type: 0 };
        model.points.splice(i, 0, p);
        model.selected = i;
        report(record(i, 10, p, p.name, p.type));
        pointsChanged();
      },
      // The last point made the destination (action 30); its avoid choices stay.
      makeDestination: function () {
        var n = model.points.length;
        if (!n || readOnly()) return;
        var p = model.points[n - 1];
        var t = VexaRoute.decodeType(p.type);
        t.base = 2;
        t.skip = false;
        p.type = VexaRoute.encodeType(t);
        report(record(n - 1, 30, p, p.name, p.type));
        pointsChanged();
      },
      drag: function (i, lat, lng) {
        var p = model.points[i];
        if (!p || readOnly()) return;
        p.lat = lat;
        p.lng = lng;
        report(record(i, 28, p, p.name));
        if (Vexa.get('popuphideafterrelocate') === '1') {
          Vexa.set('popuphideafterrelocate', '');
          view.closePopup();
        }
        pointsChanged();
      },
      click: function (i) {
        if (!model.points[i]) return;
        model.selected = i;
        post('selwaypoint', String(i));
        drawPoints();
        openPointPopup(i);
      },
      rename: function (i, name) {
        var p = model.points[i];
        if (!p || readOnly()) return;
        p.name = pointName(name);
        report(record(i, 1, p, p.name));
        drawPoints();
      },
      remove: function (i) {
        var p = model.points[i];
        if (!p || readOnly()) return;
        model.points.splice(i, 1);
        report(record(i, 2, p, p.name));
        var n = model.points.length;
        if (n > 1) {
          var last = model.points[n - 1];
          var t = VexaRoute.decodeType(last.type);
          // The new last point becomes a destination; a skipped one stays skipped.
          if (t.base <= 1) t.base = 2;
          t.highway = t.toll = false;
          last.type = VexaRoute.encodeType(t);
        }
        model.selected = n === 0 ? -1 : (n === 1 || i <= 1 ? 0 : i - 1);
        pointsChanged();
      },
      setKind: function (i, base) {
        var p = model.points[i];
        if (!p || readOnly()) return;
        var t = VexaRoute.decodeType(p.type);
        t.base = base;
        p.type = VexaRoute.encodeType(t);
        var name = opt(14, '0') === '1' ? p.name.replace(/^\d+ /, '') : p.name;
        report(record(i, 18, p, name, p.type));
        pointsChanged();
      },
      toggleSkip: function (i) {
        var p = model.points[i];
        if (!p || readOnly()) return;
        var t = VexaRoute.decodeType(p.type);
        t.skip = !t.skip;
        p.type = VexaRoute.encodeType(t);
        report(record(i, 29, p, p.name, p.type));
        pointsChanged();
      },
      rightclick: function (lat, lng) {
        var pos = VexaRoute.deg(lat) + ',' + VexaRoute.deg(lng);
        Vexa.set('streetview2', pos);
        Vexa.set('rightclickpos', pos);
      },
      favouriteClick: function (i) {
        Vexa.set('selfavorite', String(i));
        view.openPopup('favourites', i, favouritePopup(i));
      }
    };

    // -- commands of the program, in the order written

    function arg(cmd, prefix) { return cmd.substring(prefix.length); }
    function index(t) { var n = parseInt(t, 10); return isFinite(n) ? n : -1; }
    // "<index>_<rest>"
    function indexAndRest(t) {
      var k = t.indexOf('_');
      return k < 0 ? { i: index(t), rest: '' } : { i: index(t.substring(0, k)), rest: t.substring(k + 1) };
    }

    function setType(t) {
      var r = indexAndRest(t);
      var p = model.points[r.i];
      if (p) {
        p.type = parseInt(r.rest, 10) || 0;
        pointsChanged();
      }
    }

    function showMarker(key, pos, icon, title, size) {
      view.drawLayer(key, pos ? [{ kind: 'marker', lat: pos.lat, lng: pos.lng, icon: icon, title: title || '',
        size: size || [20, 20], anchor: size ? [Math.floor(size[0] / 2), size[1]] : [10, 10] }] : []);
    }

    function showLine(key, points, colour) {
      view.drawLayer(key, points.length > 1 ? [{ kind: 'line', points: points, colour: colour, weight: 5 }] : []);
      if (points.length) view.fit(points);
    }

    // Points written as "lat,lng|lat,lng|".
    function pairList(t) {
      return str(t).split('|').map(parsePosition).filter(Boolean);
    }

    // The road book the print window shows: a head picture, header cells, a
    // table body with one row a point and its numbered picture, and sections
    // between markers that the window's options keep or cut: "+STEP+" the
    // legs, "+WTOTALS+"/"+DTOTALS+" the running totals at waypoints and
    // destinations, "+NOWPS+"/"+NODES+" the rows of waypoints and
    // destinations between start and end, "+TOTALS+" the route's total.
    function roadBook(locationsOnly, separator) {
      var num = function (metres) {
        return VexaRoute.formatDistance(metres, miles(), miles() ? S(23, 'miles') : S(26, 'km.')).replace('.', separator || '.');
      };
      var head = function (text) { return '<td align="center" valign="top"><b>' + escapeHtml(text) + '</b></td>'; };
      var rows = ['<p><img src="List_DT.gif"></p>',
        '<table class="roadbook"><thead><tr>' + head('#') + head(S(35, 'Waypoint')) + head('') +
        (locationsOnly ? '' : head(S(3, 'Route:'))) + '</tr></thead><tbody>'];
      // Distances with their travel times at the user's speed where it
      // applies to the road book.
      var measure = function (metres, seconds) {
        return num(metres) + ', ' + VexaRoute.formatDuration(travelSeconds(seconds, 20));
      };
      var total = 0, totalTime = 0, last = model.points.length - 1;
      model.points.forEach(function (p, i) {
        var legOf = i > 0 ? model.legs[i - 1] || VexaRoute.straightLeg(model.points[i - 1], p, walking()) : null;
        var leg = legOf ? legOf.distance : 0, legTime = legOf ? legOf.duration : 0;
        total += leg;
        totalTime += legTime;
        var base = VexaRoute.decodeType(p.type).base;
        var destination = base === 2 || base === 3;
        var picture = i === 0 ? 'waypoint_first.png' : i === last ? 'waypoint_last.png' : 'waypoint.png';
        var marker = i === 0 || i === last ? '' : destination ? '+NODES+' : '+NOWPS+';
        var totals = destination || i === last ? '+DTOTALS+' : '+WTOTALS+';
        rows.push(marker + '<tr><td><img src="' + picture + '"></td><td>' + escapeHtml(p.name) + '</td><td>' +
          escapeHtml(coordinateText(p)) + '</td>' + (locationsOnly ? '' : '<td>' +
          (i > 0 ? '+STEP+' + escapeHtml(measure(leg, legTime)) + '+STEP+' : '') +
          (i > 0 ? totals + ' (' + escapeHtml(measure(total, totalTime)) + ')' + totals : '') + '</td>') + '</tr>' +
          marker);
      });
      rows.push('+TOTALS+<tr><td></td><td><b>' + escapeHtml(S(3, 'Route:')) + ' ' +
        escapeHtml(measure(total, totalTime)) + '</b></td></tr>+TOTALS+');
      rows.push('</tbody></table>');
      return rows.join('\r\n');
    }

    // Ride-along: a marker that follows the calculated route.
    function ride(command) {
      var track = [];
      model.legs.forEach(function (l, k) { l.points.forEach(function (p, j) { if (k === 0 || j > 0) track.push(p); }); });
      if (command === 'btn_stop' || !track.length) {
        if (model.ride) clearInterval(model.ride.timer);
        model.ride = null;
        view.drawLayer('ride', []);
        Vexa.set('myspeed', '0');
        return;
      }
      if (!model.ride) model.ride = { at: 0, paused: false, timer: null, track: track };
      var r = model.ride;
      if (command === 'btn_pause') r.paused = !r.paused;
      if (command === 'btn_back') r.at = Math.max(0, r.at - 10);
      if (command === 'btn_fwd') r.at = Math.min(r.track.length - 1, r.at + 10);
      // The route's own pace (its travel time over its length), at the
      // user's speed where it applies to the route.
      var length = 0, time = 0;
      model.legs.forEach(function (l) { length += l.distance; time += l.duration; });
      var speed = length > 0 && time > 0 ? length / travelSeconds(time, 19) : (walking() ? 1.4 : 19.4);
      var step = function () {
        var p = r.track[r.at];
        showMarker('ride', p, 'compas.gif');
        var left = 0;
        for (var k = r.at + 1; k < r.track.length; k++) left += VexaRoute.distance(r.track[k - 1], r.track[k]);
        Vexa.set('myspeed', r.paused ? '0' : Math.round(speed * 3.6) + (miles() ? ' mph' : ' km/h'));
        Vexa.set('remainingtime', VexaRoute.formatDuration(left / speed));
        if (!r.paused && r.at < r.track.length - 1) r.at++;
      };
      if (!r.timer) r.timer = setInterval(step, 1000);
      step();
    }

    function placeOnRoads() {
      var points = model.points.slice();
      var service = Vexa.variable('strMyRoute', '');
      var job = { stopped: false };
      placing = job;
      Vexa.set('pbarposStop', '');
      Vexa.set('pbarposEsc', '1'); // Escape may stop the job
      Vexa.set('pbarpos', '0');
      var snapped = [];
      var next = function (k) {
        if (job.stopped || Vexa.get('pbarposStop') === '1') {
          placing = null;
          Vexa.set('pbarposEsc', '');
          Vexa.set('pbarpos', '-1');
          return;
        }
        if (k >= points.length) {
          placing = null;
          Vexa.set('pbarposEsc', '');
          snapped.forEach(function (s, j) { model.points[j].lat = s.lat; model.points[j].lng = s.lng; });
          Vexa.set('savelist', model.points.map(function (p) {
            return VexaRoute.deg(p.lng) + '|' + VexaRoute.deg(p.lat) + '|' + pointName(p.name) + '|' + p.type +
              '|/*/*/*/';
          }).join(''));
          report('0|7|' + model.selected + '|');
          Vexa.set('pbarpos', '-1');
          pointsChanged();
          return;
        }
        VexaRoute.nearestRoad(points[k], service, walking()).then(function (p) {
          snapped.push(p);
          Vexa.set('pbarpos', String(k));
          next(k + 1);
        });
      };
      next(0);
    }

    function elevationData() {
      Vexa.set('tracks_elevation', VexaRoute.trackElevations(model.legs, stub));
      Vexa.set('wp_elevation', VexaRoute.elevations(model.points, stub));
      Vexa.set('repaint_elevation', '1');
    }

    var commands = {
      opt_str_wpt: handOver,
      repaintmap: function () { pendingView = null; keepView = false; Vexa.mapLoaded(); },
      repaintmapwithoptions: function () { keepView = true; Vexa.mapLoaded(); },
      repaintmapwithdisplay: function (f) { repaintWithView(f); },
      repaintmapwithdisplayafterpaste: function (f) { repaintWithView(f); },
      calculate: function () { model.calculate = true; recalculate(); },
      stopcalculate: function () {
        stopCalculation();
        model.calculate = false;
        model.legs = [];
        drawLegs();
        reportRoute('0|21|');
      },
      calcselected: function (f) {
        var pts = parsePageData(f.frmContent_2 + '\r\n').points;
        if (!pts.length) {
          pts = lines(f.frmContent_2).map(function (line) {
            var c = line.split('|');
            return c.length >= 3 && isFinite(parseFloat(c[0])) ?
              { lat: parseFloat(c[0]), lng: parseFloat(c[1]), type: parseInt(c[2], 10) || 0 } : null;
          }).filter(Boolean);
        }
        var job = VexaRoute.calculate(pts, { service: Vexa.variable('strMyRoute', ''), walking: walking(),
          groupMax: Vexa.variable('WPGroupMAX', 25) });
        job.promise.then(function (legs) {
          view.drawLayer('selection', legs.map(function (l) {
            return { kind: 'line', points: l.points, colour: '#ff8000', weight: 6 };
          }));
          var d = 0;
          legs.forEach(function (l) { d += l.distance; });
          Vexa.set('tmpRouteSelected', '');
          Vexa.set('mydistance', VexaRoute.formatDistance(d, miles(), miles() ? S(23, 'miles') : S(26, 'km.')));
        }, function () {});
      },
      // The elevations of the track and of the points for the profile below
      // the map; the program draws it once "repaint_elevation" is set.
      TR_Elevation: function () { elevationData(); },
      WP_Elevation: function () { elevationData(); },
      ReDisPlayElevData: function () { Vexa.set('repaint_elevation', '1'); },
      recalcOR: function (f) { model.offRoad = f.offroad === '1'; recalculate(); },
      ridedrive: function () { model.driveBy = !model.driveBy; recalculate(); },
      displayall: function () { view.fit(model.points); },
      CloseInfoWindow: function () { view.closePopup(); },
      noCtrl: function () {},
      setFocusOnMap: function () { view.focus(); },
      changeSizes: function () { view.resize(); },
      // A map without a tile address (a provider's own map) cannot be shown:
      // the map in view stays.
      switchmap: function (f) {
        if (!/^https?:\/\/|^stub$/.test(str(f.tile1))) return;
        tilesLater = null;
        view.setTiles(f.tile1, f.tile2);
      },
      readyReadingList: function () {},
      reload: function (f) { model.favourites = parseFavourites(f.frmContent_Fav); drawFavourites(); },
      hideOtherTracks: function () { model.otherShown = false; drawOtherTracks(); },
      displayOtherTracks: function () { model.otherShown = true; drawOtherTracks(); },
      allOtherTracks: function (f) {
        model.otherTracks = {};
        str(f.tracksFromAllTabs).split('|').forEach(function (entry) {
          var k = entry.indexOf('*');
          if (k > 0) model.otherTracks[entry.substring(0, k)] = VexaRoute.parseTrackPoints(entry.substring(k + 1));
        });
        drawOtherTracks();
      },
      allOtherTracksWithNewColor: function (f) { commands.allOtherTracks(f); },
      redoPermanentRoutes_0: function () { model.permanentNames = []; drawPermanent(); },
      redoPermanentRoutes_1: function (f) {
        model.permanentNames = str(f.permanentroutes).split('|').filter(Boolean);
        model.permanent = parsePermanent(f.frmContent_PRF);
        model.routeColours = parseRouteColours(f.frmContent_RouteColors);
        drawPermanent();
      },
      ZoomToDisplayFixedRoute: function (f) {
        var pts = pairList(f.myFixedRoute2);
        if (pts.length) view.fit(pts);
      },
      lightgifhide: function () { showMarker('light', null); },
      // The proposal as the touristic window writes it: "lat,lng" points
      // joined by "|"; a track text of "(lat, lng)" points is read as well.
      showTR: function (f) {
        var text = str(f.frmTouristicRoutes);
        var points = text.indexOf('(') >= 0 ? VexaRoute.parseTrackPoints(text) : pairList(text);
        showLine('touristic', points, '#c000c0');
      },
      hideTR: function () { view.drawLayer('touristic', []); },
      btn_roadbook: function (f) {
        Vexa.set('roadbookprint', roadBook(false, f.decimalseparator));
        Vexa.set('roadbookprintWP', roadBook(true, f.decimalseparator));
        report('0|8|');
      },
      btn_printroadbook: function (f) {
        Vexa.set('roadbookprint', roadBook(false, f.decimalseparator));
        Vexa.set('roadbookprintWP', roadBook(true, f.decimalseparator));
        report('0|6|');
      },
      btn_printmap: function () { report('0|16|'); },
      // The program takes a picture of the map to print: the controls on the
      // map (zoom buttons, the insert choice, the note on missing tiles) go
      // for it, and "printready" says once the map without them is painted.
      printmap_1: function () {
        document.documentElement.classList.add('vexa-printing');
        Vexa.set('printready', '');
        var said = false;
        var ready = function () { if (!said) { said = true; Vexa.set('printready', '1'); } };
        // The frame after the next one shows the change; an idle offscreen
        // page may have no frames, so a timer stands in for them.
        window.requestAnimationFrame(function () { window.requestAnimationFrame(ready); });
        setTimeout(ready, 1000);
      },
      printmap_0: function () {
        document.documentElement.classList.remove('vexa-printing');
        Vexa.set('printready', '');
      },
      btn_go: function () { ride('btn_go'); },
      btn_pause: function () { ride('btn_pause'); },
      btn_stop: function () { ride('btn_stop'); },
      btn_back: function () { ride('btn_back'); },
      btn_fwd: function () { ride('btn_fwd'); },
      placeonroads: function () { if (!placing) placeOnRoads(); },
      fromfile: function (f) {
        var at = index(f.insertoradd);
        // Dropped favourites come as entries separated by "|_|_|_|_|", point
        // lines from a file one a line.
        var entries = [];
        str(f.frmFromFile).split('|_|_|_|_|').forEach(function (part) { entries = entries.concat(lines(part)); });
        // A point line has a type after its name, a favourite ("lat|lng|name|")
        // none.
        var added = entries.map(function (line) {
          var c = line.split('|');
          if (c.length >= 5) return parsePointLine(line);
          var lat = parseFloat(c[0]), lng = parseFloat(c[1]);
          return c.length >= 3 && isFinite(lat) && isFinite(lng) ? { lat: lat, lng: lng, name: c[2], type: 0 } : null;
        }).filter(Boolean);
        var atEnd = at < 0 || at >= model.points.length;
        added.forEach(function (p) { p.type = 0; });
        if (atEnd) {
          if (model.points.length) {
            var t = VexaRoute.decodeType(model.points[model.points.length - 1].type);
            if (t.base > 1 || t.skip) { t.base = 0; t.skip = false; }
            model.points[model.points.length - 1].type = VexaRoute.encodeType(t);
          }
          if (added.length) added[added.length - 1].type = 2;
          model.points = model.points.concat(added);
        } else {
          Array.prototype.splice.apply(model.points, [at, 0].concat(added));
        }
        pointsChanged();
      }
    };

    // A point the program renamed is reported back as a rename (action 1),
    // which the program takes without a second undo step.
    function renamed(i, name) {
      var p = model.points[i];
      p.name = pointName(name);
      drawPoints();
      // The point's pop-up, open on the map, shows the new name.
      var shown = pointPopupShown;
      if (shown && shown.point === p && shown.box.firstChild) shown.box.firstChild.textContent = p.name;
      report(record(i, 1, p, p.name));
    }

    var prefixed = [
      // The selection the program sent is echoed in "selwaypoint", which the
      // program then knows as its own.
      ['selectWP_', function (a) {
        var i = index(a);
        if (model.points[i]) { model.selected = i; drawPoints(); openPointPopup(i); }
        post('selwaypoint', String(i));
      }],
      // The selection of a page rebuilt at the view the user left: the map
      // stays there.
      ['reselectWP_', function (a) {
        var i = index(a);
        if (model.points[i]) {
          model.selected = i;
          drawPoints();
          // Its pop-up only when it was open as the tab was left.
          if (leftState('vexaPopupRow') === i) openPointPopup(i, true);
        }
        post('selwaypoint', String(i));
      }],
      ['waypointcenter_', function (a) {
        var p = model.points[index(a)];
        if (p) { model.selected = index(a); drawPoints(); view.setView(p.lat, p.lng, view.zoom()); }
      }],
      // A POI's telephone number (after its first ">") stays when the
      // program renames the name alone (a rename in the list).
      ['rename_', function (a) {
        var r = indexAndRest(a), p = model.points[r.i];
        if (!p) return;
        var k = p.name.indexOf('>');
        renamed(r.i, poiDocument() && k >= 0 && r.rest.indexOf('>') < 0 ? r.rest + p.name.substring(k) : r.rest);
      }],
      ['renamenow_', function (a) {
        var i = index(a);
        if (model.points[i]) { model.selected = i; openPopupAt('points', i, pointPopup(i, true)); }
      }],
      // The telephone number is kept in the name after its first ">"; an
      // empty number removes it.
      ['renamephone_', function (a) {
        var r = indexAndRest(a), p = model.points[r.i];
        if (!p) return;
        var k = p.name.indexOf('>');
        var base = k < 0 ? p.name : p.name.substring(0, k);
        renamed(r.i, r.rest ? base + '>' + r.rest : base);
      }],
      ['move_', function (a) {
        var r = indexAndRest(a);
        var j = index(r.rest);
        if (model.points[r.i] && j >= 0 && j < model.points.length) {
          var p = model.points.splice(r.i, 1)[0];
          model.points.splice(j, 0, p);
          model.selected = j;
          pointsChanged();
        }
        Vexa.set('moveInListDone', '1');
      }],
      ['delete_', function (a) {
        var i = index(a);
        if (model.points[i]) { model.points.splice(i, 1); pointsChanged(); }
      }],
      ['switch_', setType], ['skipWaypoint_', setType], ['swapHW_', setType], ['swapTR_', setType],
      ['relocaterestore_', function (a) { relocate(a); }],
      ['relocate_', function (a) { relocate(a); }],
      ['addFromPic_', function (a) {
        var pos = parsePosition(a);
        if (pos && !readOnly()) {
          actions.addPoint(pos.lat, pos.lng, poiDocument() ? S(21, 'New Point Of Interest') : S(20, 'New Waypoint'));
          view.setView(pos.lat, pos.lng, Math.max(view.zoom(), 14));
        }
      }],
      // The route of tab a: the field holds this page's own tab number, "*"
      // and the track ("**" when tab a has none).
      ['otherTrack_', function (a, f) {
        var t = str(f.trackFromOtherTab);
        var k = t.indexOf('*');
        if (k > 0 && a) model.otherTracks[a] = VexaRoute.parseTrackPoints(t.substring(k + 1));
        drawOtherTracks();
      }],
      ['removeTrack_', function (a) { delete model.otherTracks[a]; drawOtherTracks(); }],
      ['selectFAV_', function (a) {
        var i = index(a);
        var fav = model.favourites[i];
        if (fav) { view.setView(fav.lat, fav.lng, view.zoom()); view.openPopup('favourites', i, favouritePopup(i)); }
      }],
      ['add2ttfav_', function (a) {
        var p = model.points[index(a)];
        if (p) Vexa.set('addToFavs', VexaRoute.deg(p.lat) + ',' + VexaRoute.deg(p.lng) + ',' + p.name);
      }],
      ['showhome_', function (a) { homeWork('home', a); }],
      ['showwork_', function (a) { homeWork('work', a); }],
      // No traffic layer can be drawn here: the page says it shows none.
      ['traffic=', function () { Vexa.set('trafficlayer', '0'); }],
      // The program's answer to "zoomrepair": the zoom the map falls back to.
      ['doZoomRepair_', function (a) {
        var z = parseInt(a, 10);
        if (isFinite(z)) view.setView(view.center().lat, view.center().lng, Math.max(0, Math.min(z, maxZoom)));
      }],
      ['zoomfactor=', function (a) {
        var d = parseInt(a, 10);
        if (isFinite(d)) view.setView(view.center().lat, view.center().lng, Math.round(d / 210 * maxZoom));
      }],
      ['displayRoute_', function (a) { showLine('displayroute', pairList(a), '#800080'); }],
      ['lightgifshow_', function (a) { var p = parsePosition(a); if (p) showMarker('light', p, 'light.gif'); }],
      ['zoomElevationPoint_', function (a) {
        var c = a.split(',');
        var p = parsePosition(c[0] + ',' + c[1]);
        if (p) {
          showMarker('light', p, 'light.gif');
          if (c[2] === '1') view.setView(p.lat, p.lng, Math.max(view.zoom(), 14));
        }
      }],
      ['showVexaTip_', function (a) {
        var parts = a.split('_');
        var p = parsePosition(parts[0]);
        if (!p) return;
        view.drawLayer('tip', [tipItem(tipAt(p, parts.slice(1, -1).join('_')))]);
        var z = parseInt(parts[parts.length - 1], 10);
        view.setView(p.lat, p.lng, isFinite(z) ? z : view.zoom());
      }],
      ['season_', function () { recalculate(); }],
      ['ignoreRoadWorks_', function () { recalculate(); }]
    ];

    // Redraw at the view the program wrote into "mylat", "mylon" and "myzoom".
    function repaintWithView(f) {
      var z = parseInt(f.myzoom, 10);
      var lat = parseFloat(f.mylat), lng = parseFloat(f.mylon);
      pendingView = isFinite(z) && isFinite(lat) && isFinite(lng) ? { lat: lat, lng: lng, zoom: z } : null;
      keepView = !pendingView;
      Vexa.mapLoaded();
    }

    function relocate(a) {
      var r = indexAndRest(a);
      var pos = parsePosition(r.rest);
      var p = model.points[r.i];
      if (p && pos) { p.lat = pos.lat; p.lng = pos.lng; pointsChanged(); view.setView(pos.lat, pos.lng, view.zoom()); }
    }

    function homeWork(which, a) {
      var k = a.indexOf('|');
      var on = a.substring(0, k < 0 ? a.length : k) === 'true';
      var pos = parsePosition(k < 0 ? '' : a.substring(k + 1));
      model[which] = on && pos ? pos : null;
      drawHomeWork();
    }

    function run(cmd, fields) {
      if (!cmd) return;
      // A command of the program sees the whole of the last hand-over.
      if (restOfHandOver && cmd !== 'opt_str_wpt') restOfHandOver();
      if (commands.hasOwnProperty(cmd)) return commands[cmd](fields);
      for (var k = 0; k < prefixed.length; k++)
        if (cmd.indexOf(prefixed[k][0]) === 0) return prefixed[k][1](arg(cmd, prefixed[k][0]), fields);
      // Any other command is acknowledged by the channel and left alone.
    }

    Vexa.watch('thisaction', run);

    // Save as between a route and a POI list: the program writes "0" before
    // it hands the converted document over, and applies its options to the
    // page once the page says "1", when the writes before it are taken (a
    // page loaded afresh says so from its start).
    Vexa.watch('mapmayrepaint', function (v) {
      if (v !== '0') return;
      (function whenIdle() {
        if (Vexa.busy()) return setTimeout(whenIdle, 0);
        Vexa.set('mapmayrepaint', '1');
      })();
    });

    // -- keys pressed on the map reach the program's menu through "shortcuts"

    document.addEventListener('keydown', function (e) {
      var tag = e.target && e.target.tagName;
      if (tag === 'INPUT' || tag === 'TEXTAREA') return;
      var t = shortcutText(e);
      if (t) {
        Vexa.set('shortcuts', t);
        e.preventDefault();
      } else if (e.key === 'Delete' && model.selected >= 0 && !readOnly()) {
        Vexa.set('startremoving', '1');
      } else if (e.key === 'F2' && model.points[model.selected]) {
        Vexa.set('startrenaming', model.selected + '|' + model.points[model.selected].name);
      }
    });

    function shortcutText(e) {
      var fn = /^F([1-9]|1[0-2])$/.exec(e.key);
      if (e.key === 'Enter' && e.altKey && !e.ctrlKey) return 'ALT+ENTER';
      if (e.key === 'Escape') { view.closePopup(); return 'ESC'; }
      if (!e.ctrlKey && fn && (fn[1] === '1' || fn[1] === '10' || fn[1] === '11' || fn[1] === '12'))
        return String(111 + parseInt(fn[1], 10));
      if (!e.ctrlKey || e.key === 'Control' || e.key === 'Shift' || e.key === 'Alt') return null;
      var key = fn ? String.fromCharCode(111 + parseInt(fn[1], 10)) : menuKeyName(e);
      return (e.shiftKey ? 'shift+' : '') + (e.altKey ? 'alt+' : '') + key;
    }

    // The key as the program's menu names it, in lower case: the key itself
    // for letters and digits (not the shifted character), short names for
    // the others.
    var menuKeyNames = {
      Backspace: 'bksp', Tab: 'tab', Enter: 'enter', ' ': 'space', PageUp: 'pgup', PageDown: 'pgdn',
      End: 'end', Home: 'home', ArrowLeft: 'left', ArrowUp: 'up', ArrowRight: 'right', ArrowDown: 'down',
      Insert: 'ins', Delete: 'del'
    };
    function menuKeyName(e) {
      var code = /^(?:Key|Digit)([A-Z0-9])$/.exec(e.code || '');
      if (code) return code[1].toLowerCase();
      if (menuKeyNames.hasOwnProperty(e.key)) return menuKeyNames[e.key];
      return e.key.toLowerCase();
    }

    // -- test hook of the stub mode

    if (stub) {
      window.vexaTest = {
        state: function () {
          return {
            points: model.points.map(function (p) { return { lat: p.lat, lng: p.lng, name: p.name, type: p.type }; }),
            selected: model.selected,
            legs: model.legs.map(function (l) { return { points: l.points.length, straight: l.straight, distance: l.distance }; }),
            calculating: !!calculation,
            favourites: model.favourites.length,
            center: view.state.center, zoom: view.state.zoom, tiles: view.state.tiles,
            popup: view.state.popup, layers: view.state.layers,
            home: model.home, work: model.work, otherShown: model.otherShown, offRoad: model.offRoad,
            // The other tabs' routes the page had when its last hand-over was drawn.
            othersWhenDrawn: model.othersWhenDrawn || 0,
            options: model.opts.join('|'),
            busy: Vexa.busy() || !!calculation || !!placing || !!restOfHandOver || tab.placingPoints() > 0
          };
        },
        setView: function (lat, lng, zoom) { view.setView(lat, lng, zoom); },
        dblclick: function (lat, lng) { handlers.dblclick(lat, lng); },
        drag: function (i, lat, lng) { actions.drag(i, lat, lng); },
        insert: function (i, lat, lng) { actions.insert(i, lat, lng); },
        makeDestination: function () { actions.makeDestination(); },
        click: function (i) { actions.click(i); },
        rename: function (i, name) { actions.rename(i, name); },
        remove: function (i) { actions.remove(i); },
        setKind: function (i, base) { actions.setKind(i, base); },
        toggleSkip: function (i) { actions.toggleSkip(i); },
        rightclick: function (lat, lng) { handlers.rightclick(lat, lng); },
        favourite: function (i) { actions.favouriteClick(i); },
        // A click on an item; with a position, as the map reports a click
        // on a line (a leg of the route).
        clickLayer: function (key, i, lat, lng) {
          var it = (view.items[key] || [])[i];
          if (it && it.onClick) it.onClick(lat === undefined ? undefined : { latlng: { lat: lat, lng: lng } });
        },
        dragLayer: function (key, i, lat, lng) {
          var it = (view.items[key] || [])[i];
          if (it && it.onDragEnd) it.onDragEnd(lat, lng);
        },
        setView: function (lat, lng, zoom) { view.setView(lat, lng, zoom); },
        popupText: function () { return view.state.popup ? view.state.popup.text : ''; },
        // Opens the pop-up of an item of a layer, as a click on it would.
        openLayerPopup: function (key, i) {
          var it = (view.items[key] || [])[i];
          if (it && it.popup) view.openPopup(key, i, it.popup());
        },
        // Presses the open pop-up's button of that label (false for none).
        popupButton: function (label) {
          var buttons = view.popupElement ? view.popupElement.querySelectorAll('button') : [];
          for (var k = 0; k < buttons.length; k++) {
            if (buttons[k].textContent === label) { buttons[k].click(); return true; }
          }
          return false;
        },
        // Reports an event as the page would: any field the page declares
        // takes the value (false for an undeclared name).
        emit: function (field, value) {
          if (!Vexa.declared(field)) return false;
          Vexa.set(field, value);
          return true;
        }
      };
    }

    // -- further parts of the tab page

    // The scripts in page/map/ put a function each into window.VexaTabParts;
    // each takes hold of the tab page here through this handle (add to it
    // what a part needs rather than reaching into the page another way).
    var tab = {
      model: model, view: view, stub: stub, opt: opt, S: S, post: post, report: report,
      readOnly: readOnly, poiDocument: poiDocument, miles: miles, walking: walking,
      // The program's commands by name (a part may add its own), the map's
      // actions, an edit record, a pop-up button.
      commands: commands,
      actions: actions,
      record: record,
      button: plainButton,
      travelSeconds: travelSeconds,
      // How leg k of the route takes a new point (a part may decide otherwise).
      legItem: function (item, k) {
        item.onClick = function (e) { if (e && e.latlng) actions.insert(k + 1, e.latlng.lat, e.latlng.lng); };
      },
      // Where a point put on the map goes: done(position), now or later.
      placePoint: function (lat, lng, done) { done({ lat: lat, lng: lng }); },
      placingPoints: function () { return 0; },
      // The row a point put on the map by a double click is inserted at
      // (-1: it is added at the end).
      newPointRow: function () { return -1; },
      // The overlay routes were drawn (a part may draw more of them).
      permanentDrawn: function () {},
      maxZoom: maxZoom
    };
    (window.VexaTabParts || []).forEach(function (part) {
      try { part(tab, Vexa); } catch (e) { Vexa.reportError(e); }
    });

    Vexa.set('calcmessage', '0');
    Vexa.set('mapmayrepaint', '1');
    Vexa.set('allowrightclick', '1');
    Vexa.set('trafficlayer', '0');
    Vexa.set('runningInProgram', '0');
    viewChanged();
    Vexa.mapLoaded();
    Vexa.stage('mapLoaded');
  }

  // ------------------------------------------------------------------------
  // The map previews of the Preferences. The program writes the map to show
  // ("google": 0 a tile map, 1..4 a Google road, hybrid, satellite or terrain
  // map; "map1" and "map2": the tile address templates or the attribution;
  // "maxzoom") and the place ("lat", "lng", "zoom"), then "GO" into
  // "thisaction". The page keeps "lat", "lng" and "zoom" up to date while the
  // user moves the map, so the program can carry the place to the other
  // preview; "shown" tells what it shows. Without the map library (and in
  // stub mode) it only answers.

  function PreviewPage() {
    var map = null, tiles = [];
    if (!Vexa.stubMode() && Vexa.loadLeaflet()) {
      map = window.L.map(document.getElementById('map'), { worldCopyJump: true });
      map.attributionControl.setPrefix('');
      map.setView([52.1, 5.1], 7);
      map.on('moveend', function () {
        var c = map.getCenter();
        Vexa.set('lat', c.lat.toFixed(5));
        Vexa.set('lng', c.lng.toFixed(5));
        Vexa.set('zoom', String(map.getZoom()));
      });
    }
    function number(name, fallback) {
      var v = parseFloat(Vexa.get(name));
      return isFinite(v) ? v : fallback;
    }
    // A notice over the preview while it cannot show the chosen map.
    var notice = el('div', '', 'vexa-preview-notice');
    notice.style.cssText = 'position: absolute; z-index: 1000; top: 40%; left: 10%; right: 10%; padding: 8px;' +
      ' text-align: center; background: rgba(255,255,255,0.9); border-radius: 4px; display: none;';
    document.body.appendChild(notice);
    Vexa.watch('thisaction', function (v) {
      if (v !== 'GO') return;
      Vexa.set('thisaction', '');
      var lat = Math.max(-85, Math.min(85, number('lat', 52.1)));
      var lng = Math.max(-180, Math.min(180, number('lng', 5.1)));
      var maxZoom = Math.max(1, Math.min(22, Math.round(number('maxzoom', 19))));
      var zoom = Math.max(0, Math.min(maxZoom, Math.round(number('zoom', 7))));
      var t1 = Vexa.get('map1'), t2 = Vexa.get('map2');
      // A Google map ("google" 1 to 4) comes with no tile address of ours:
      // this version cannot show it, and the preview says so (and "shown"
      // ends in "|not available").
      var google = parseInt(Vexa.get('google'), 10) || 0;
      notice.textContent = google > 0 && !/^https?:\/\//.test(t1) ?
        'Google maps are not available in this version.' : '';
      notice.style.display = notice.textContent ? 'block' : 'none';
      Vexa.set('shown', Vexa.get('google') + '|' + t1 + '|' + lat + '|' + lng + '|' + zoom +
        (notice.textContent ? '|not available' : ''));
      if (!map) return;
      tiles.forEach(function (t) { map.removeLayer(t); });
      tiles = [];
      var attribution = t2 && !/\{[xyz]\}/.test(t2) ? safeAttribution(t2) : '';
      if (/^https?:\/\//.test(t1))
        tiles.push(window.L.tileLayer(t1, { maxZoom: maxZoom, attribution: attribution }).addTo(map));
      if (/^https?:\/\/.*\{[xyz]\}/.test(t2)) tiles.push(window.L.tileLayer(t2, { maxZoom: maxZoom }).addTo(map));
      map.options.maxZoom = maxZoom;
      map.setView([lat, lng], zoom);
    });
  }

  // ------------------------------------------------------------------------
  // Start: every page declares its fields; the tab page also starts its map.

  function start() {
    Vexa.declare();
    window.addEventListener('error', function (e) {
      // An error the browser hides ("Script error." without its file: a
      // script of another origin) tells the user nothing: it goes to the
      // console only.
      if (e && !e.filename && e.message === 'Script error.') {
        console.error('Vexa page: an error without details');
        return;
      }
      Vexa.reportError(e.message || e);
    });
    var kind = document.body ? document.body.getAttribute('data-vexa-page') : '';
    if (kind === 'tab') {
      try { TabPage(); } catch (e) { Vexa.reportError(e); Vexa.mapLoaded(); }
    }
    if (kind === 'preview') {
      try { PreviewPage(); } catch (e) { Vexa.reportError(e); }
    }
    if (typeof window.vexaPageStart === 'function') window.vexaPageStart();
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();

  // The map provider's script, when the page names one, loads after the page
  // has: a provider that does not answer holds up neither the page nor its
  // points.
  function loadProviderScript() {
    var holder = document.querySelector('script[type="text/vexa-provider"]');
    var src = holder ? holder.getAttribute('data-src') : '';
    if (!src) return;
    var script = document.createElement('script');
    script.src = src;
    script.async = true;
    document.head.appendChild(script);
  }
  if (document.readyState === 'complete') loadProviderScript();
  else window.addEventListener('load', loadProviderScript);
})();
