// A separate program over the preference file, so that tests can write in one process and read in another.
//
//   key_value_child FILE STEP...   with the steps
//     int|float|string KEY VALUE   write
//     delete KEY                   delete
//     begin / commit               open or commit a transaction
//     get KEY                      print "KEY=int:5", "KEY=string:text" or "KEY=missing"
//     crash                        end the process at once, as a kill would: no destructors, no close
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/key_value_store.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: key_value_child FILE STEP...\n");
        return 2;
    }
    std::unique_ptr<engine::KeyValueStore> store = engine::OpenKeyValueStore(argv[1]);
    std::vector<std::unique_ptr<engine::KeyValueStore::Transaction>> open;
    for (int i = 2; i < argc; ++i) {
        const std::string step = argv[i];
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs more arguments\n", step.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        bool ok = true;
        if (step == "int") {
            const std::string key = next();
            ok = store->SetInt(key, std::stoi(next()));
        } else if (step == "float") {
            const std::string key = next();
            ok = store->SetFloat(key, std::stof(next()));
        } else if (step == "string") {
            const std::string key = next();
            ok = store->SetString(key, next());
        } else if (step == "delete") {
            ok = store->DeleteKey(next());
        } else if (step == "begin") {
            open.push_back(std::make_unique<engine::KeyValueStore::Transaction>(*store));
        } else if (step == "commit") {
            ok = !open.empty() && open.back()->Commit();
            if (!open.empty()) open.pop_back();
        } else if (step == "get") {
            const std::string key = next();
            const std::optional<engine::StoredValue> value = store->Get(key);
            if (!value) std::printf("%s=missing\n", key.c_str());
            else if (const int* number = std::get_if<int>(&*value)) std::printf("%s=int:%d\n", key.c_str(), *number);
            else if (const float* real = std::get_if<float>(&*value)) std::printf("%s=float:%g\n", key.c_str(), *real);
            else std::printf("%s=string:%s\n", key.c_str(), std::get<std::string>(*value).c_str());
        } else if (step == "crash") {
            std::fflush(stdout);
            _exit(3);
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "%s failed\n", step.c_str());
            return 1;
        }
    }
    return 0;
}
