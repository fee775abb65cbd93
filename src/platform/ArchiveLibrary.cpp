/*
 * Gives callers a table of libarchive functions, bound at run time from the shared library for
 * reading gzip and tar data and writing ustar archives. The first call fills the table and later
 * calls share it. A caller must test the result for nullptr before using any member.
 */
#include "ArchiveLibrary.h"

#include "LoadedLibrary.h"

namespace platform {

const ArchiveLibrary *Archive(QString *error)
{
    // The table is static because callers keep a pointer to it, and it stands before the library
    // object, whose initialiser takes its members as slots.
    static ArchiveLibrary functions{};
    // Being a static local, this is built once, on the first call, even when several threads
    // arrive together; a failed load is not tried again by later calls. The compiler cannot check
    // a name against its slot, so each pair must be matched by hand when a function is added.
    static const LoadedLibrary library("libarchive.so.13", {
        {FunctionSlot(functions.read_new), "archive_read_new"},
        {FunctionSlot(functions.read_free), "archive_read_free"},
        {FunctionSlot(functions.read_support_filter_gzip), "archive_read_support_filter_gzip"},
        {FunctionSlot(functions.read_support_format_tar), "archive_read_support_format_tar"},
        {FunctionSlot(functions.read_open_memory), "archive_read_open_memory"},
        {FunctionSlot(functions.read_next_header), "archive_read_next_header"},
        {FunctionSlot(functions.read_data), "archive_read_data"},
        {FunctionSlot(functions.write_new), "archive_write_new"},
        {FunctionSlot(functions.write_free), "archive_write_free"},
        {FunctionSlot(functions.write_set_format_ustar), "archive_write_set_format_ustar"},
        {FunctionSlot(functions.write_add_filter_gzip), "archive_write_add_filter_gzip"},
        {FunctionSlot(functions.write_set_bytes_in_last_block), "archive_write_set_bytes_in_last_block"},
        {FunctionSlot(functions.write_open2), "archive_write_open2"},
        {FunctionSlot(functions.write_header), "archive_write_header"},
        {FunctionSlot(functions.write_data), "archive_write_data"},
        {FunctionSlot(functions.write_close), "archive_write_close"},
        {FunctionSlot(functions.entry_new), "archive_entry_new"},
        {FunctionSlot(functions.entry_free), "archive_entry_free"},
        {FunctionSlot(functions.entry_set_pathname), "archive_entry_set_pathname"},
        {FunctionSlot(functions.entry_set_filetype), "archive_entry_set_filetype"},
        {FunctionSlot(functions.entry_set_perm), "archive_entry_set_perm"},
        {FunctionSlot(functions.entry_set_size), "archive_entry_set_size"},
        {FunctionSlot(functions.entry_set_mtime), "archive_entry_set_mtime"},
        {FunctionSlot(functions.entry_filetype), "archive_entry_filetype"},
        {FunctionSlot(functions.entry_pathname), "archive_entry_pathname"},
        {FunctionSlot(functions.entry_size), "archive_entry_size"},
    });
    if (library.loaded())
        return &functions;
    // The text is handed out on each failing call, not just the first, and a caller that does not
    // want it may pass nullptr.
    if (error)
        *error = library.error();
    return nullptr;
}

} // namespace platform
