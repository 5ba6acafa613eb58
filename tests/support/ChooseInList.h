#pragma once

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

// Chooses text in a drop-down list as a user does: open the list, Up or Down,
// Enter.
inline void ChooseInList(QComboBox* box, const QString& text)
{
    const int target = box->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    box->setFocus();
    box->showPopup();
    QTest::qWait(20);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QWidget* list = popup->focusWidget() ? popup->focusWidget() : popup;
    for (int i = box->currentIndex(); i < target; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    for (int i = box->currentIndex(); i > target; --i)
        QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(box->currentIndex(), target);
}

} // namespace testsupport
