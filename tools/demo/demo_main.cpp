// Writes the demo data set into a folder: calvadrine_demo <folder>.
#include <cstdio>
#include <filesystem>

#include "tools/demo/demo_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const demo::DemoFiles files = demo::BuildDemoFiles();
  if (!demo::WriteDemoFolder(files, argv[1])) {
    std::fprintf(stderr, "cannot write the demo into %s\n", argv[1]);
    return 1;
  }
  std::printf("wrote %zu files into %s\n", files.size(), argv[1]);
  return 0;
}
