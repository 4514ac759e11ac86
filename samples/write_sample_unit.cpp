// Writes the sample unit beside the program (samples/sample_unit.h).
//   ruxa_write_sample_unit DESCRIPTION PROGRAM_FOLDER

#include <cstdio>
#include <exception>
#include <memory>

#include "model/model_classes.h"
#include "platform/db/db.h"
#include "platform/db/paradox_storage.h"
#include "platform/files.h"
#include "samples/sample_unit.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        using namespace ruxa;
        // The storage for .DB tables and the model classes are set up before the write, because
        // WriteSampleUnit opens TAB_HS.DB and creates model elements while it runs.
        db::session().setStorage(".DB", std::make_shared<db::ParadoxStorage>());
        registerModelClasses();
        WriteSampleUnit(readFile(argv[1]), argv[2]);
    } catch (const std::exception& e) {
        // The message carries the description's path even when the failure came from the program
        // folder.
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
