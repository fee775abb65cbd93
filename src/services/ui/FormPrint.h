#pragma once
// The print choice window (TFormPrint: what of the document to print or
// save) and the print window (TFormPrint2: the filled page in a browser,
// which asks to be printed once it has loaded).

#include <QDialog>

#include <functional>
#include <memory>

class FieldPage;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QToolButton;
class Services;
struct FormVexaState;

enum class PrintOutcome { Printed, Cancelled, Failed };

// Asks where to print (the print dialog, through the dialog seam under the
// name "PrintDialog") and prints the page there; done gets the outcome. A
// PDF file that cannot be written is named in a message before, and a
// printer that did not take the page is said so.
void PrintPageAsked(QWidget *window, FieldPage *page, std::unique_ptr<QPrinter> &printer,
                    std::function<void(PrintOutcome)> done);

class TFormPrint : public QDialog
{
public:
    // saving: the choice of what to save (no map picture), else of what to
    // print.
    TFormPrint(FormVexaState &state, Services &services, bool saving, QWidget *parent = nullptr);

    QLabel *Label1;
    QComboBox *ComboBox1;
    QToolButton *SpeedButton1; // road-book settings
    QPushButton *Button1, *Button2;

    void ComboBox1Select();
    // OK: the choice (list position + 1) into DoMyPrint.
    void Button1Click();
    void SpeedButton1Click();

private:
    FormVexaState &state_;
    Services &services_;
};

class TFormPrint2 : public QDialog
{
public:
    // Shows the page file (a full path); prints it when the page asks.
    TFormPrint2(const QString &pageFile, QWidget *parent = nullptr);
    ~TFormPrint2() override;

    FieldPage *page() const { return page_.get(); }

private:
    std::unique_ptr<FieldPage> page_;
    std::unique_ptr<QPrinter> printer_;
};
