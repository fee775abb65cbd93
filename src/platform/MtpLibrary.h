#pragma once
// libmtp, opened the first time media devices are looked for (with libusb,
// which it brings), rather than at the program's start.

#include <libmtp.h>

#include <QString>

namespace platform {

struct MtpLibrary
{
    decltype(&::LIBMTP_Init) Init;
    decltype(&::LIBMTP_Detect_Raw_Devices) Detect_Raw_Devices;
    decltype(&::LIBMTP_Open_Raw_Device_Uncached) Open_Raw_Device_Uncached;
    decltype(&::LIBMTP_Release_Device) Release_Device;
    decltype(&::LIBMTP_Get_Serialnumber) Get_Serialnumber;
    decltype(&::LIBMTP_Get_Modelname) Get_Modelname;
    decltype(&::LIBMTP_Get_Friendlyname) Get_Friendlyname;
    decltype(&::LIBMTP_Get_Storage) Get_Storage;
    decltype(&::LIBMTP_Clear_Errorstack) Clear_Errorstack;
    decltype(&::LIBMTP_Get_Errorstack) Get_Errorstack;
    decltype(&::LIBMTP_Get_Files_And_Folders) Get_Files_And_Folders;
    decltype(&::LIBMTP_Get_Filemetadata) Get_Filemetadata;
    decltype(&::LIBMTP_Get_File_To_File) Get_File_To_File;
    decltype(&::LIBMTP_Send_File_From_File) Send_File_From_File;
    decltype(&::LIBMTP_Set_File_Name) Set_File_Name;
    decltype(&::LIBMTP_Delete_Object) Delete_Object;
    decltype(&::LIBMTP_Create_Folder) Create_Folder;
    decltype(&::LIBMTP_new_file_t) new_file_t;
    decltype(&::LIBMTP_destroy_file_t) destroy_file_t;
};

// The library, opened and initialised (LIBMTP_Init) on the first call;
// nullptr when it cannot be opened, and then *error says why.
const MtpLibrary *Mtp(QString *error = nullptr);

} // namespace platform
