#pragma once

class QLabel;
class QWidget;

// The caption and rate label that the N2 and N6 resample dialogs share.
void CaptionResampleForm(QWidget& form, QLabel& rateLabel);
