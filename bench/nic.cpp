// The smallest reference: a program that only starts and ends, with nothing
// of the C++ library in it.
int main()
{
    return 0;
}
