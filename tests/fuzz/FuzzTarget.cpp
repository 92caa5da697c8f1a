// One libFuzzer program per reader; CONTRAVA_FUZZ_READER names the function of FuzzReaders.h.
#include "FuzzReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzreaders::CONTRAVA_FUZZ_READER(data, size);
    return 0;
}
