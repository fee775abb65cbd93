/*
 * Gives the program-wide variables their single definition; numbers start at 0 and texts empty
 * until other code assigns them.
 */
#include "AppGlobals.h"

quint8 RemovableDevice = 0;
QString PadDocCaption;

QString Taal;
QString TaalBestand;
QString myLanguageContent;
quint8 TTOnly = 0;
QString WebShopLink;
QString WebShop0;
QString WebShop0_nl;
QString WebShop0_de;

QString All_WP_Names;
QString All_WP_New_Names;
QString All_POI_Names;

QString ProxyServer;
QString NavigateSound;
QString MyDialogPath;
