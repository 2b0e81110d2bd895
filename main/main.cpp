/*
 * Prints a single line and ends with exit status 0.
 */
#include <cstdio>
int main() { std::puts("Ventaloft"); return 0; }
