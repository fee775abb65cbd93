/*
 * Resolves the libmtp functions into one table and initialises the library before anyone receives
 * it. The loader writes the addresses straight into the table, and callers then share it by
 * pointer for the rest of the run. The outcome of the first call is kept, so a later call neither
 * loads nor initialises again.
 */
#include "MtpLibrary.h"

#include "LoadedLibrary.h"

namespace platform {

const MtpLibrary *Mtp(QString *error)
{
    // Starts with null pointers, which stay null if loading fails; callers then get nullptr
    // instead of this table.
    static MtpLibrary mtp{};
    static const LoadedLibrary library("libmtp.so.9", {
        {FunctionSlot(mtp.Init), "LIBMTP_Init"},
        {FunctionSlot(mtp.Detect_Raw_Devices), "LIBMTP_Detect_Raw_Devices"},
        {FunctionSlot(mtp.Open_Raw_Device_Uncached), "LIBMTP_Open_Raw_Device_Uncached"},
        {FunctionSlot(mtp.Release_Device), "LIBMTP_Release_Device"},
        {FunctionSlot(mtp.Get_Serialnumber), "LIBMTP_Get_Serialnumber"},
        {FunctionSlot(mtp.Get_Modelname), "LIBMTP_Get_Modelname"},
        {FunctionSlot(mtp.Get_Friendlyname), "LIBMTP_Get_Friendlyname"},
        {FunctionSlot(mtp.Get_Storage), "LIBMTP_Get_Storage"},
        {FunctionSlot(mtp.Clear_Errorstack), "LIBMTP_Clear_Errorstack"},
        {FunctionSlot(mtp.Get_Errorstack), "LIBMTP_Get_Errorstack"},
        {FunctionSlot(mtp.Get_Files_And_Folders), "LIBMTP_Get_Files_And_Folders"},
        {FunctionSlot(mtp.Get_Filemetadata), "LIBMTP_Get_Filemetadata"},
        {FunctionSlot(mtp.Get_File_To_File), "LIBMTP_Get_File_To_File"},
        {FunctionSlot(mtp.Send_File_From_File), "LIBMTP_Send_File_From_File"},
        {FunctionSlot(mtp.Set_File_Name), "LIBMTP_Set_File_Name"},
        {FunctionSlot(mtp.Delete_Object), "LIBMTP_Delete_Object"},
        {FunctionSlot(mtp.Create_Folder), "LIBMTP_Create_Folder"},
        {FunctionSlot(mtp.new_file_t), "LIBMTP_new_file_t"},
        {FunctionSlot(mtp.destroy_file_t), "LIBMTP_destroy_file_t"},
    });
    // Once per run, before any other call (the statics above are made under
    // the compiler's own lock).
    static const bool ready = library.loaded() && (mtp.Init(), true);
    if (ready)
        return &mtp;
    // LIBMTP_Init reports no result, so a failed load is the only way here and the loader's
    // message always explains it.
    if (error)
        *error = library.error();
    return nullptr;
}

} // namespace platform
