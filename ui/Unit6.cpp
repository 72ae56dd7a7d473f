#include "ui/Unit6.h"

#include "ui/Author.h"
#include "ui/FormStyle.h"

#include <QLabel>

namespace ui {

TForm6::TForm6(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("About"), 279, 101, Qt::black);
    const QColor aqua(0, 255, 255);
    Label1 = MakeLabel(this, 32, 8, Ps("პროგრამა დაიწერა: 04.07.2001"), 16, aqua);
    Label2 = MakeLabel(this, 48, 32, Ps("ავტორი:"), 16, aqua);
    Label3 = MakeLabel(this, 120, 32, Ps(AuthorName), 16, QColor(255, 0, 0));
    Label5 = MakeLabel(this, 112, 56, "v 1.30", 16, aqua);
    Label6 = MakeLabel(this, 8, 80, Ps("Web გვერდი : ") + Ps(AuthorWebSite), 16, aqua);
    PlaceAt(this, 192, 107);
}

} // namespace ui
