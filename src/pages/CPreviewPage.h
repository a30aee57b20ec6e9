#pragma once
// The live preview: a speech bubble beside the camera icon the user clicked, showing the
// camera's pictures as they come (CPreview), until its close box is clicked. Its frame
// thread (CameraPreviewStream) fetches and decodes; the bubble only shows.

#include "COverlayPage.h"
#include "CameraPreviewStream.h"

#include <QImage>
#include <QPoint>

class CBaseStatic;
class CPreview;

class CPreviewPage : public COverlayPage {
    Q_OBJECT

public:
    static constexpr int kWidth = 358;
    static constexpr int kHeight = 212;
    // The pointer's tip lies this far below the bubble's top.
    static constexpr int kPointerY = 30;
    static constexpr QRect kPictureRect{24, 32, 320, 170};

    // anchor: the screen point the bubble points at (beside the camera icon); caption:
    // which camera it is, shown in the bubble's top line.
    CPreviewPage(QWidget* parent, const QPoint& anchor, const CameraPreviewStream::Camera& camera,
                 const QString& caption = {});
    ~CPreviewPage() override;

    CPreview* Preview() const { return m_pPreview; }
    QString Caption() const;
    const CameraPreviewStream& Stream() const { return m_stream; }
    QPoint Anchor() const { return m_ptAnchor; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint m_ptAnchor;
    QImage m_bubble;
    CPreview* m_pPreview;
    CBaseStatic* m_pCaption;
    CameraPreviewStream m_stream;
};
