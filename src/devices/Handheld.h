#pragma once
// The operation set of a navigator on a Windows CE handheld (device token
// "PDA"), reached through the Remote API binding (RapiBinding.h).
//
// Paths on the handheld are absolute from its root "\", with "\" between
// folders, at most 260 characters; a longer path gets the operation's failure
// result. Every operation opens a connection and ends it before it returns;
// inside an open connection (a search, a copy) the inner operations share it.
// The layer shows no messages.

#include <QString>
#include <QStringList>

// The longest wait for the handheld to answer a connection attempt.
inline constexpr int PdaConnectWaitMs = 5000;

// A connection attempt, ended again at once when it succeeded.
bool PDA_IsConnected();
// Opens a connection (or joins the open one); the event loop keeps running
// during the wait of at most PdaConnectWaitMs.
bool PDA_Connect();
void PDA_DisConnect();

bool PDA_FileExists(const QString &path); // a file or a folder
bool PDA_DirectoryExists(const QString &path);
bool PDA_CreateDirectory(const QString &path);
bool PDA_DeleteFile(const QString &path);

// Copies a PC file to the handheld in blocks of 400 bytes. The copy goes to
// "<target>.vexa-part", which replaces the target only once it is complete:
// an existing target moves aside to "<target>.vexa-old", the part file takes
// its name, and only then is the old file deleted. On any failure the part
// file is removed and an existing target stays as it was, under its name.
bool PDA_CopyFile(const QString &source, const QString &target);
// Copies a handheld file to the PC; the PC file is replaced only by a
// complete copy.
bool PDA_RetrieveFile(const QString &source, const QString &target);

// The names in a folder, in listing order, each followed by ";". Type "[]"
// lists the folders; "", "*", ".*" and "*.*" all files; another type the files
// whose names end with it (any case). A name holding ";" is left out.
QString PDA_ListFilesInDir(const QString &folder, const QString &type);
// The same names as a list.
QStringList PDA_ListNames(const QString &folder, const QString &type);

// The folder under the root that holds the navigator program, with a trailing
// "\" (remembered as Main/PDAProgramFiles); empty when none.
QString PDA_ProgramsFolder();
// The first top-level folder holding "ttnavigator.bif" as "\<name>\", else
// "\Storage Card\".
QString PDA_StorageCardFolder();
// The navigator's itinerary folder below start (empty: the root), without a
// trailing "\"; the one found in a sub-folder is remembered with one as
// Main/PDAFolderITN.
QString PDA_FindITNFolder(const QString &start);
// The folder below start holding "cline.dat" and "cnode.dat"; the one found in
// a sub-folder is remembered with a trailing "\" as Main/PDAFolderMap.
QString PDA_FindMapFolder(const QString &start);
// Depth-first searches for the folder holding "Navigator\TomTom Navigator.exe"
// and for the folder holding a folder "Navigator".
QString PDA_RecurseFolder_File(const QString &folder);
QString PDA_RecurseFolder(const QString &folder);
