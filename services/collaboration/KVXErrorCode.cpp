/*
 * Turns a result code into the text shown to the user: the code selects a source text, Qt
 * translates it, and a number is filled in where the text has a %1. A code without an entry gets
 * the connection text.
 */
#include "KVXErrorCode.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The source texts are UTF-8; the translator files carry the other languages.
const QHash<int, const char*>& sourceTexts()
{
    // Built on the first call and then shared. The pointers stay valid because they refer to
    // string literals.
    static const QHash<int, const char*> texts{
        {5, "登录失败，服务正在启动中，请等待。"},
        {204, "您的账号已登录，不可重复登录。"},
        {205, "您未注册Varnel云账号，请使用您的账户注册Varnel云后尝试重新登录。"},
        {206, "您输入的密码错误，请重新输入。"},
        {207, "您的Varnel云账号未激活，请激活后尝试重新登录。"},
        {215, "服务器端软件已停止服务，请启动后再次尝试。"},
        {216, "您的软件版本过低，请将软件升级后尝试重新登录。"},
        {232, "您的软件版本过低，请将软件升级后尝试重新登录。"},
        {217, "您服务器端的软件版本过低，请升级后尝试重新登录。"},
        {220, "服务器中储存工程的磁盘空间已不足1G。请尽快联系管理员清理磁盘或重新设置存储路径。"},
        {221, "储存（备份）工程的磁盘空间不足，软件无法使用"},
        {222, "服务器中储存备份工程的磁盘空间已不足1G。请尽快联系管理员清理磁盘或重新设置存储路径。"},
        {223, "登录失败，服务器中储存备份工程的磁盘空间不足。请联系管理员清理磁盘或重新设置存储路径。"},
        {224, "账号名不能为空。"},
        {225, "密码不能为空。"},
        {234, "输入账号密码错误次数已超限制，请一小时后再尝试！"},
        {235, "输入账号密码错误，您还可以尝试%1次，否则账号将被锁定一小时！"},
        {236, "您输入的账号或密码错误，请重新输入。"},
        {237, "该帐户不存在，请重新输入。"},
        {239, "The account is not in ZUDI Ziriv, contact the developer please."},
        {240, "The server refused the login."},
        {241, "The server answered with an error (HTTP %1). Please try again later."},
        {242, "The server did not answer in time. Please try again later."},
    };
    return texts;
}

const char kNoConnection[] = "Please conncect to the Internet and try again.";

} // namespace

QString ErrorCodeToString(KVXErrorCode code, int httpStatus)
{
    // Codes 0 and 2, for instance, have no entry and take the fallback.
    const char* source = sourceTexts().value(int(code), kNoConnection);
    // Translation comes before arg because translators match the template with its %1. Code 241
    // with httpStatus 503 then reads "HTTP 503".
    QString text = QCoreApplication::translate("KVXLonginErrorMsg", source);
    if (code == KVX_ERROR_TRIES_LEFT)
        text = text.arg(5, 0, 10, QLatin1Char(' '));
    else if (code == KVX_ERROR_SERVER_ERROR)
        text = text.arg(httpStatus);
    return text;
}
