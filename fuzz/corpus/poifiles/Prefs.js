user_pref("browser.x", 1);
user_pref("tomtom.localitems.download.folder", "C:\\Users\\me\\HOME");
user_pref("tomtom.localitems.download.folder", "D:\\x
