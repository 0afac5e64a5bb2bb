/*
 * Maps the errno of a failed save to a Japanese message, grouping related codes; any other code
 * falls back to strerror's text after a prefix.
 */
#include "SaveErrorText.h"

#include <cerrno>
#include <cstring>

std::string SaveErrorJa(int e) {
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        return "ディスクに空きがありません";
    case EACCES:
    case EPERM:
        return "書き込む権限がありません";
    case EROFS:
        return "読み取り専用の場所です";
    case ENOENT:
    case ENOTDIR:
        return "保存先のフォルダがありません";
    case EISDIR:
        return "同じ名前のフォルダがあります";
    default:
        return std::string("エラー：") + std::strerror(e);
    }
}
