#include "ui/ResampleTexts.h"

#include "ui/TwDialog.h"

#include <QLabel>

void CaptionResampleForm(QWidget& form, QLabel& rateLabel)
{
    form.setWindowTitle(BookText("resample", "Resample"));
    rateLabel.setText(BookText("resample_sr", "New Sample Rate"));
}
