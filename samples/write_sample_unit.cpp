// Writes the sample unit beside the program: ukazka/DATA/ZDROJ and ukazka/DATA/PHS from the
// description, and its code lists into the program's CISELNIK folder.
//   ruxa_write_sample_unit DESCRIPTION PROGRAM_FOLDER

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/start_up.h"
#include "fixtures/field_data_generator.h"
#include "platform/db/db.h"
#include "platform/db/paradox_storage.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        using namespace ruxa;
        db::session().setStorage(".DB", std::make_shared<db::ParadoxStorage>());
        testing::FieldDataSet set = testing::parseFieldDataDescription(readFile(argv[1]));
        const std::string root = joinPath(argv[2], kSampleUnitFolder);
        std::filesystem::remove_all(root);
        // The code lists go where the program reads them; the unit's own folders stay in root.
        testing::FieldDataFolders written = testing::writeFieldDataSet(set, root);
        const std::string codeLists = joinPath(argv[2], "CISELNIK");
        std::filesystem::create_directories(codeLists);
        for (const auto& entry : std::filesystem::directory_iterator(written.ciselnik))
            std::filesystem::copy_file(entry.path(), std::filesystem::path(codeLists) / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(written.programDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
