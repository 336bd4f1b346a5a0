#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ormic {

// The small window of fast-forwarding: up to which count of turns to play,
// whether to stop where the run ends, how far it has come, and the buttons
// to go and to stop. It only shows and asks; whoever owns it plays the turns
// and tells it how they go. Not modal: the main window stays usable.
class FastForwardDialog : public QDialog {
    Q_OBJECT
public:
    explicit FastForwardDialog(QWidget *parent = nullptr);

    // Idle, tells where the experiment stands: the turns done, the target
    // (suggested unless the one typed still lies ahead of turn) and the
    // state in words, empty when there is nothing to say.
    void Describe(int turn, int suggested, const QString &state);
    // Described, shown and brought to the front.
    void Offer(int turn, int suggested, const QString &state);

    // Turns are being played from turn from up to target.
    void Playing(int from, int target);
    void Progress(int turn);
    // Not (or no longer) playing, with why.
    void Finished(const QString &why);

    bool IsPlaying() const { return playing_; }

    // Closing the window while playing asks to stop first.
    void done(int result) override;

signals:
    // The user asks to play up to target turns (-1 when the edit holds no
    // number), stopping early at the end of the run when toEnd.
    void Requested(int target, bool toEnd);
    // The user asks to stop: the stop button, or closing the window while playing.
    void StopRequested();

private:
    void GoClick();
    void SetPlayingState(bool playing);

    QLineEdit *Edit_Target = nullptr;
    QCheckBox *CheckBox_ToEnd = nullptr;
    QProgressBar *ProgressBar_FastForward = nullptr;
    QLabel *Label_State = nullptr;
    QPushButton *Button_Go = nullptr;
    QPushButton *Button_Stop = nullptr;
    QPushButton *Button_Close = nullptr;
    int target_ = 0;
    bool playing_ = false;
};

} // namespace ormic
