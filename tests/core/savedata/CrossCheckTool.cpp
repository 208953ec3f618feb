// Helper of crosscheck.py: writes envelopes made by our code and reads envelopes made by Python.
//   CrossCheckTool write <file>       writes the envelope of a fixed table
//   CrossCheckTool read <file>...     prints "<file> <key> <kind> <JSON text of the value>" per entry

#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

#include "core/savedata/BucketBase.h"
#include "core/savedata/JsonSerializer.h"
#include "tests/core/savedata/SaveValuePrint.h"

using namespace PellCore;

namespace {

SaveTable WrittenTable() {
    SaveTable table;
    table["int"] = SaveValue(std::int32_t{5});
    table["negative"] = SaveValue(std::int32_t{-2147483647 - 1});
    table["bool_as_int"] = SaveValue(std::int32_t{1});
    table["float"] = SaveValue(0.1f);
    table["small_float"] = SaveValue(1e-5f);
    table["large_float"] = SaveValue(1e20f);
    table["long_text"] = SaveValue("9007199254740993");
    table["text"] = SaveValue("caf\xc3\xa9 \xf0\x9f\x98\x80 \"q\" \\ /\n\t\x01");
    table["none"] = SaveValue();
    table["flag"] = SaveValue(false);
    table["list"] = SaveValue(SaveList{SaveValue(std::int32_t{1}), SaveValue("two"), SaveValue(2.5f)});
    table["nested"] = SaveValue(SaveTable{{"inner", SaveValue(std::int32_t{-3})}});
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "write") {
        std::ofstream(argv[2], std::ios::binary) << BucketBase::EncodeEnvelope(WrittenTable());
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "read") {
        for (int i = 2; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            auto table = BucketBase::DecodeEnvelope(text.str());
            if (!table) {
                std::cout << argv[i] << " ERROR " << table.ErrorText() << "\n";
                continue;
            }
            for (const auto& [key, value] : table.Value()) {
                std::string shown = JsonSerializer::JsonEncode(value);
                // Floats are shown with all the digits of the 32-bit value, so the check is exact.
                if (const float* f = value.As<float>()) {
                    char buffer[64];
                    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(*f));
                    shown = buffer;
                }
                std::cout << argv[i] << " " << key << " " << KindOf(value) << " " << shown << "\n";
            }
        }
        return 0;
    }
    std::cerr << "usage: CrossCheckTool write <file> | read <file>...\n";
    return 2;
}
