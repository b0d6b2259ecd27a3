#include <cstdio>

int main() {
  std::puts("offroad");
  return 0;
}
