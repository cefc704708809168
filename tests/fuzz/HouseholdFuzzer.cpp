// libFuzzer entry: the input is the document saved under "household.v1".
#include "HouseholdExercise.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store's refresh timer wants an application object; the fuzzer's
    // own switches are none of its business.
    static int argc = 1;
    static char name[] = "fuzz_household";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray document(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<QString> failure = HouseholdExercise::run(document)) {
        std::fprintf(stderr, "household fuzzer: %s\n", qPrintable(*failure));
        std::abort();
    }
    return 0;
}
