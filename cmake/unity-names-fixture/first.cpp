// The first of two sources of one target, for the self-test of
// scripts/check-unity-names; expected.txt lists the names that clash.
#include "Shared.h"

namespace {

QString FoldText(const QString &text) { return text.toLower(); }
const int kWidth = 4;
const QString kSection = QStringLiteral("Options");
constexpr double kPi = 3.141592653589793;

int ReadNumber(const QString &text)
{
    const QChar separator = u'{'; // braces in literals do not count
    int local = text.indexOf(separator);
    return local;
}

struct Entry {
    int ReadNumber() const { return 1; } // a member: not file-local
    QString kLocalOnly;
};

enum Side { Left, Right };
struct {
    int width;
} kSizes = {3};
enum class Mode { Plain, Fancy };
using Handler = void (*)(int);
using Names = QStringList; // the same alias in both files compiles
template <typename T>
T Largest(T a, T b) { return a < b ? b : a; }

} // namespace

static void Log(const char *text)
{
    const char *page = R"(function f() { return "}"; })";
    (void)page;
    (void)text;
}

const int kLimit = 10;
extern const int kShared;
const int kShared = 1;

namespace vexa {
void Published() {} // external: declared in a header
}

void Entry2::Run()
{
    static int calls = 0; // inside a function: not file-local
    ++calls;
}

// A function with C linkage: its locals are not file-local either.
extern "C" int EntryPoint(const char *data)
{
    const int length = data ? 1 : 0;
    return length;
}

// A linkage block holds namespace-scope names: its static one is file-local.
extern "C" {
static int linkageCount = 0;
}
