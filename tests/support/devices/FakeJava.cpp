// A stand-in for the "java" command that runs the cloud account companion.
// It never reaches a network. VEXA_FAKE_JAVA_DIR names its folder:
//   version          printed to standard error for "-version"
//   log              one record a run appended: "call", "arg <argument>" for
//                    each argument, "stdin <line>" for each line read, "end"
//   reply-<action>   printed to standard output (the action is the first
//                    argument after the archive)
//   stderr-<action>  printed to standard error after the reply
//   sleep-<action>   seconds to sleep before answering
//   exit-<action>    the exit code
//   flood-<action>   a number: that many more bytes printed after the reply
//                    (and "flood-version" after the version), -1 without end
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string Folder()
{
    const char *dir = std::getenv("VEXA_FAKE_JAVA_DIR");
    return dir ? dir : ".";
}

bool ReadFile(const std::string &path, std::string *text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Prints the number of bytes the file names (-1: until the process is
// stopped) to the stream.
void Flood(const std::string &file, std::ostream &out)
{
    std::string text;
    if (!ReadFile(file, &text))
        return;
    long long left = std::atoll(text.c_str());
    const std::string block(65536, 'x');
    while (left != 0 && out) {
        const long long n = left < 0 ? static_cast<long long>(block.size())
                                     : std::min<long long>(left, static_cast<long long>(block.size()));
        out.write(block.data(), n);
        out.flush();
        if (left > 0)
            left -= n;
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::string dir = Folder();
    std::string text;
    if (argc > 1 && std::string(argv[1]) == "-version") {
        if (!ReadFile(dir + "/version", &text))
            text = "openjdk version \"17.0.15\" 2025-04-15\n";
        std::cerr << text;
        Flood(dir + "/flood-version", std::cerr);
        return 0;
    }
    std::string action = "none";
    for (int i = 1; i + 2 < argc; ++i) {
        if (std::string(argv[i]) == "-jar") {
            action = argv[i + 2];
            break;
        }
    }
    std::ostringstream record;
    record << "call\n";
    for (int i = 1; i < argc; ++i)
        record << "arg " << argv[i] << "\n";
    std::string line;
    while (std::getline(std::cin, line))
        record << "stdin " << line << "\n";
    record << "end\n";
    {
        std::ofstream log(dir + "/log", std::ios::app | std::ios::binary);
        log << record.str();
    }
    if (ReadFile(dir + "/sleep-" + action, &text))
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(text.c_str())));
    if (ReadFile(dir + "/reply-" + action, &text)) {
        // In blocks, as a real program's output arrives.
        for (std::size_t at = 0; at < text.size(); at += 4096) {
            std::cout << text.substr(at, 4096);
            std::cout.flush();
        }
    }
    Flood(dir + "/flood-" + action, std::cout);
    if (ReadFile(dir + "/stderr-" + action, &text)) {
        std::cerr << text;
        std::cerr.flush();
    }
    if (ReadFile(dir + "/exit-" + action, &text))
        return std::atoi(text.c_str());
    return 0;
}
