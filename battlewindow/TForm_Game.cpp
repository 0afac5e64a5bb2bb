#include "TForm_Game.h"

#include <QGuiApplication>
#include <QScreen>

#include "BattleConstants.h"
#include "FullScreenSwitch.h"
#include "Fonts.h"
#include "MainConstants.h"
#include "PlayerCaption.h"
#include "QtBattleHost.h"
#include "QtComLink.h"
#include "QtPadLink.h"
#include "TFitLabel.h"
#include "WindowFit.h"
#include "ui_TForm_Game.h"

struct TForm_Game::Impl {
    Ui::TForm_Game ui;
    QtBattleHost* host = nullptr;   // a child of the window
};

TForm_Game::TForm_Game(const TGameSettings& settings, const QuizSlotArray& quizSlots, QWidget* parent,
                       PadServer* pads)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      d_(new Impl) {
    try {
        d_->ui.setupUi(this);
        ApplyLayoutFontSizes(this);
        // Named and computer players carry their names on the title strips;
        // the others keep the layout's captions.
        for (int i = 0; i < 4; ++i) {
            const TGamePlayerSetting& player = settings.Player[static_cast<std::size_t>(i)];
            auto* strip = findChild<TFitLabel*>(QStringLiteral("Panel_Game_Player%1_").arg(i + 1));
            if (strip && (player.Com || !player.Name.empty()))
                strip->SetText(QString::fromStdString(PlayerCaption(player, i)));
        }
        // The layout's auto-size labels follow their text, as their captions
        // grow at run time ("10連", "100％") and the faces differ from the
        // ones the layout was measured with.
        for (TFitLabel* label : findChildren<TFitLabel*>())
            if (label->property(BattleConstants::kAutoSizeProperty).toBool()) label->GrowFromLayoutWidth();
        // The window may grow and go full screen: the layout scales to fit,
        // centred on black; the pictures follow at the screen's resolution.
        auto* fit = new WindowFit(this, Qt::black);
        fit->AddPicture(d_->ui.Image_Bg, QStringLiteral(":/pictures/bg.png"));
        fit->AddPicture(d_->ui.Image_Correct, QStringLiteral(":/pictures/correct.png"));
        for (QLabel* mark : {d_->ui.Image_Incorrect1, d_->ui.Image_Incorrect2, d_->ui.Image_Incorrect3,
                             d_->ui.Image_Incorrect4, d_->ui.Image_Incorrect5})
            fit->AddPicture(mark, QStringLiteral(":/pictures/incorrect.png"));
        setAttribute(Qt::WA_DeleteOnClose);
        // Keys belong to the window alone: no control may take the focus.
        setFocusPolicy(Qt::StrongFocus);
        for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);

        d_->host = new QtBattleHost(*this, settings, quizSlots);
        connect(d_->host, &QtBattleHost::closing, this, &TForm_Game::battleClosed);
        if (QtComLink::Wanted(settings)) new QtComLink(*d_->host, settings);
        if (pads) new QtPadLink(*d_->host, *pads, settings);

        create();
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect area = s->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        FullScreenSwitch::ShowAsChosen(this);
        activateWindow();
        setFocus(Qt::ActiveWindowFocusReason);
        d_->host->Start();
    } catch (...) {
        delete d_->host;
        delete d_;
        d_ = nullptr;
        throw;
    }
}

TForm_Game::~TForm_Game() {
    if (d_) {
        // The rules die before the controls they draw on.
        delete d_->host;
        delete d_;
    }
}
