  #  include   <QObject>
