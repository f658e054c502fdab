// The start-up reference: the least any program can do to draw the first
// page, which is to write its bytes (read from the file given) in one write.
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ifstream plik(argv[1], std::ios::binary);
    const std::string ekran((std::istreambuf_iterator<char>(plik)), std::istreambuf_iterator<char>());
    if (ekran.empty())
        return 1;
    const ssize_t zapisane = ::write(STDOUT_FILENO, ekran.data(), ekran.size());
    return zapisane == static_cast<ssize_t>(ekran.size()) ? 0 : 1;
}
