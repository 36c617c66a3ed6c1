#include <cstdio>

int main() {
    std::puts("viralrush");
    return 0;
}
