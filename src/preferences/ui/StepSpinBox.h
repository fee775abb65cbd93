#pragma once
// A spin box whose arrow steps (its buttons, the arrow and page keys, the
// mouse wheel) follow a rule of their own, while a typed value stands as
// typed.

#include <QSpinBox>

#include <functional>

class StepSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

    // The value that a number of arrow steps (negative: down) gives from
    // the shown one; none: one step is one.
    std::function<int(int value, int steps)> stepRule;

    void stepBy(int steps) override
    {
        if (!stepRule) {
            QSpinBox::stepBy(steps);
            return;
        }
        setValue(stepRule(value(), steps));
        selectAll();
    }
};
