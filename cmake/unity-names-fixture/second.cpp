// The second source of the fixture target (see first.cpp).
#include "Shared.h"
#include "UnityNamesFixture.h"

TEST(Fixture, Macro)
{
    int ReadNumber = 2; // a local of the same name does not clash
    (void)ReadNumber;
}

namespace {

QString kSection() { return QStringLiteral("Options"); }
const double kPi(3.14);
bool ReadNumber(QStringView text, int *value);

class Entry
{
public:
    void Published();
};

enum { Right = 2, Up };
const int kSizes[] = {1, 2};
using Handler = std::function<void(int)>;
using Names = QStringList;
int Largest(int a, int b, int c);

} // namespace

static int Log(int level) { return level; }
static constexpr int kLimit = 20;
extern const int kShared;

namespace vexa {
void Published() {}
void Mode() {}
int Plain = 0;
}

void Entry::Published() {}

bool ReadNumber(QStringView text, int *value)
{
    return text.isEmpty() && value;
}

extern "C" int OtherEntryPoint(const char *data)
{
    const int length = data ? 2 : 0;
    return length;
}

extern "C" {
static int linkageCount = 1;
}
