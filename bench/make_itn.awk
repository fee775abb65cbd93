# Writes an itinerary of n points (awk -v n=COUNT -f make_itn.awk > FILE):
# points on a grid over the Netherlands, a start, waypoints and a destination.
BEGIN {
  side = int(sqrt(n)) + 1
  for (i = 0; i < n; i++) {
    lon = 400000 + (i % side) * int(300000 / side)
    lat = 5100000 + int(i / side) * int(250000 / side)
    type = i == 0 ? 4 : (i == n - 1 ? 2 : 0)
    printf "%d|%d|Point %d|%d|\r\n", lon, lat, i + 1, type
  }
}
