#include "records.h"
#include "tarnavelo.h"

int main(int argc, char** argv) { records::start_run(argc, argv, tarnavelo::run_conversion); }
