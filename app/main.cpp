// Program entry. The host (window or headless runner) is chosen by linking.
#include "app/menu.h"
#include "platform/machine/host.h"

int main(int argc, char** argv) { return platform::runOnHost(argc, argv, ZoltBikesProgram); }
