OziExplorer Track Point File





,
,,
,,,
1,2,3
1e9,2,x,y
