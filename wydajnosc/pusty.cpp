// The memory reference: a C++ program that only starts and ends. It has the
// standard streams, as any C++ console program has: without them the linker
// drops the C++ library and this would measure a C program instead.
#include <iostream>

int main()
{
    return 0;
}
