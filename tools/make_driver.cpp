// Placeholder until the real tool lands.
#include <fstream>
int main(int argc, char** argv) { if (argc > 1) std::ofstream(argv[argc - 1]); return 0; }
