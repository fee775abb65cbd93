OziExplorer Track Point File Version 2.1
WGS 84
Altitude is in Feet
Reserved 3
0,2,255,Track,0,0,2,8421376
0
  52.1, 4.5,0,-777,45000.5,01-Jan-23, 12:00:00
52.2,4.6,0,-777,45000.5,,
52.3
-052.3,+004.7,0,-777,45000.5, 02-Jan-23, 08:15:00 
