// The user's save: a typed name written whole, its failure handed back to
// the program so the work in memory stays and the user can try again.
#include <utility>

#include "pc/core.h"

namespace pc {

using namespace core;

int save_file(const std::string& typed_name, const std::string& extension,
              const FileWriter& write) {
    // Nothing but the extension would be a hidden file no listing shows.
    if (names_no_file(typed_name)) return err_bad_file_name;
    // The write's own error comes back here instead of going to the
    // program's handler; any other still goes there, as from any call.
    int failed = 0;
    Machine& m = machine();
    ErrorHandler program_handler = m.error_handler;
    struct Restore {
        Machine& m;
        ErrorHandler& handler;
        ~Restore() { m.error_handler = std::move(handler); }
    } restore{m, program_handler};
    m.error_handler = [&](int error_number) {
        if (file_write_error(error_number))
            failed = error_number;
        else if (program_handler)
            program_handler(error_number);
        else
            raise_error(error_number);  // no handler: ends the program, as always
    };
    write(typed_name + extension);
    return failed;
}

}  // namespace pc
