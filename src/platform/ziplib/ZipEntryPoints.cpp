// The functions of libzip this layer calls, loaded at the first call (see
// LazyLibrary): a session that never opens an archive never loads libzip and
// libcrypto behind it. A libzip function used anywhere in the program needs
// its line here, or the link fails.
#include <zip.h>

#include "ZipLibrary.h"

#include "common/core/LazyLibrary.h"

#include <cstdio>

namespace {

// Every entry point below and LoadZipLibrary reach the library through this one function, so they
// all share a single LazyLibrary object rather than each holding its own handle. Keeping the
// object inside a function gives it a well-defined first use: it is built the first time any of
// them runs, never before main and never in an order that depends on other files' static objects.
ardl::LazyLibrary &library()
{
    // A function-local static: C++ constructs it once, on the first call, and guards that
    // construction so two threads calling at the same time still get one object; it is destroyed
    // at program exit. ARDL_ZIP_SONAME is a macro defined outside this file that names the library
    // to load.
    static ardl::LazyLibrary zip(ARDL_ZIP_SONAME);
    return zip;
}

} // namespace

// Loads libzip ahead of any entry point. ZipReader::open calls it once the directory is read,
// takes an empty result as success and a non-empty one as the error text to show, and skips it for
// Use::List, so listing an archive alone keeps libzip unloaded.
QString ardl::LoadZipLibrary()
{
    // The caller in ZipReader treats an empty string as loaded; whatever load() returns must keep
    // that meaning.
    return library().load();
}

// Each line gives libzip's function name, return type and parameter list, then the same parameters
// as the argument list to forward; the two lists must agree in count and order, since a mismatch
// hands the wrong value to libzip. Only functions with a fixed parameter list can be written this
// way: a variadic one such as zip_source_make_command_bitmap cannot be forwarded, which is why
// SourceCommands in ZipListing builds that bitmap itself. A call to a new libzip function
// elsewhere needs its line here with the signature from zip.h.
ARDL_LAZY_FUNCTION(library(), zip_t *, zip_open, (const char *path, int flags, int *error), (path, flags, error))
ARDL_LAZY_FUNCTION(library(), zip_t *, zip_open_from_source, (zip_source_t * source, int flags, zip_error_t *error),
                   (source, flags, error))
ARDL_LAZY_FUNCTION(library(), int, zip_close, (zip_t * archive), (archive))
ARDL_LAZY_FUNCTION(library(), void, zip_discard, (zip_t * archive), (archive))
ARDL_LAZY_FUNCTION(library(), zip_error_t *, zip_get_error, (zip_t * archive), (archive))
ARDL_LAZY_FUNCTION(library(), void, zip_error_clear, (zip_t * archive), (archive))
ARDL_LAZY_FUNCTION(library(), zip_int64_t, zip_get_num_entries, (zip_t * archive, zip_flags_t flags), (archive, flags))
ARDL_LAZY_FUNCTION(library(), const char *, zip_get_name, (zip_t * archive, zip_uint64_t index, zip_flags_t flags),
                   (archive, index, flags))
ARDL_LAZY_FUNCTION(library(), void, zip_stat_init, (zip_stat_t * stat), (stat))
ARDL_LAZY_FUNCTION(library(), int, zip_stat_index,
                   (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t *stat),
                   (archive, index, flags, stat))
ARDL_LAZY_FUNCTION(library(), const char *, zip_get_archive_comment, (zip_t * archive, int *length, zip_flags_t flags),
                   (archive, length, flags))
ARDL_LAZY_FUNCTION(library(), int, zip_set_archive_comment, (zip_t * archive, const char *comment, zip_uint16_t length),
                   (archive, comment, length))
ARDL_LAZY_FUNCTION(library(), zip_file_t *, zip_fopen_index_encrypted,
                   (zip_t * archive, zip_uint64_t index, zip_flags_t flags, const char *password),
                   (archive, index, flags, password))
ARDL_LAZY_FUNCTION(library(), zip_int64_t, zip_fread, (zip_file_t * file, void *buffer, zip_uint64_t length),
                   (file, buffer, length))
ARDL_LAZY_FUNCTION(library(), int, zip_fclose, (zip_file_t * file), (file))
ARDL_LAZY_FUNCTION(library(), zip_error_t *, zip_file_get_error, (zip_file_t * file), (file))
ARDL_LAZY_FUNCTION(library(), zip_int64_t, zip_file_add,
                   (zip_t * archive, const char *name, zip_source_t *source, zip_flags_t flags),
                   (archive, name, source, flags))
ARDL_LAZY_FUNCTION(library(), int, zip_file_replace,
                   (zip_t * archive, zip_uint64_t index, zip_source_t *source, zip_flags_t flags),
                   (archive, index, source, flags))
ARDL_LAZY_FUNCTION(library(), int, zip_delete, (zip_t * archive, zip_uint64_t index), (archive, index))
ARDL_LAZY_FUNCTION(library(), int, zip_unchange, (zip_t * archive, zip_uint64_t index), (archive, index))
ARDL_LAZY_FUNCTION(library(), int, zip_set_file_compression,
                   (zip_t * archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level),
                   (archive, index, method, level))
ARDL_LAZY_FUNCTION(library(), int, zip_file_set_encryption,
                   (zip_t * archive, zip_uint64_t index, zip_uint16_t method, const char *password),
                   (archive, index, method, password))
ARDL_LAZY_FUNCTION(library(), int, zip_file_get_external_attributes,
                   (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t *system,
                    zip_uint32_t *attributes),
                   (archive, index, flags, system, attributes))
ARDL_LAZY_FUNCTION(library(), int, zip_file_set_external_attributes,
                   (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t system,
                    zip_uint32_t attributes),
                   (archive, index, flags, system, attributes))
ARDL_LAZY_FUNCTION(library(), zip_int16_t, zip_file_extra_fields_count_by_id,
                   (zip_t * archive, zip_uint64_t index, zip_uint16_t id, zip_flags_t flags),
                   (archive, index, id, flags))
ARDL_LAZY_FUNCTION(library(), const zip_uint8_t *, zip_file_extra_field_get_by_id,
                   (zip_t * archive, zip_uint64_t index, zip_uint16_t id, zip_uint16_t idIndex, zip_uint16_t *length,
                    zip_flags_t flags),
                   (archive, index, id, idIndex, length, flags))
ARDL_LAZY_FUNCTION(library(), int, zip_file_extra_field_set,
                   (zip_t * archive, zip_uint64_t index, zip_uint16_t id, zip_uint16_t idIndex,
                    const zip_uint8_t *bytes, zip_uint16_t length, zip_flags_t flags),
                   (archive, index, id, idIndex, bytes, length, flags))
ARDL_LAZY_FUNCTION(library(), int, zip_file_extra_field_delete_by_id,
                   (zip_t * archive, zip_uint64_t index, zip_uint16_t id, zip_uint16_t idIndex, zip_flags_t flags),
                   (archive, index, id, idIndex, flags))
ARDL_LAZY_FUNCTION(library(), zip_source_t *, zip_source_function_create,
                   (zip_source_callback callback, void *userdata, zip_error_t *error), (callback, userdata, error))
ARDL_LAZY_FUNCTION(library(), void, zip_source_free, (zip_source_t * source), (source))
ARDL_LAZY_FUNCTION(library(), zip_source_t *, zip_source_filep_create,
                   (FILE * file, zip_uint64_t start, zip_int64_t length, zip_error_t *error),
                   (file, start, length, error))
ARDL_LAZY_FUNCTION(library(), void, zip_error_init, (zip_error_t * error), (error))
ARDL_LAZY_FUNCTION(library(), void, zip_error_init_with_code, (zip_error_t * error, int ze), (error, ze))
ARDL_LAZY_FUNCTION(library(), void, zip_error_fini, (zip_error_t * error), (error))
ARDL_LAZY_FUNCTION(library(), void, zip_error_set, (zip_error_t * error, int ze, int se), (error, ze, se))
ARDL_LAZY_FUNCTION(library(), int, zip_error_code_zip, (const zip_error_t *error), (error))
ARDL_LAZY_FUNCTION(library(), int, zip_error_code_system, (const zip_error_t *error), (error))
ARDL_LAZY_FUNCTION(library(), const char *, zip_error_strerror, (zip_error_t * error), (error))
ARDL_LAZY_FUNCTION(library(), zip_int64_t, zip_error_to_data,
                   (const zip_error_t *error, void *buffer, zip_uint64_t length), (error, buffer, length))
